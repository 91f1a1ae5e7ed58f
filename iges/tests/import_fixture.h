#pragma once

// A session of the modeller and an entity store read from a small file, for the converters' tests.

#include "entity.h"
#include "iges_reader.h"
#include "iges_text.h"
#include "import/import_state.h"
#include "parasolid_session.h"

#include <modeller/pk.h>
#include <modeller/pk_test.h>

#include <gtest/gtest.h>

namespace iges::testing {

// A session of the modeller and an entity store read from a small file, per test.
class ImportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        StartParasolidSession();
        PK_TEST_clear_errors();
    }
    void TearDown() override {
        DeleteAllEntities(GetEntityCount());
        PK_TEST_clear_errors();
        PK_SESSION_stop();
        UnitScale = 1.0;
    }
    // Reads the file into the store; lengths in millimetres unless told.
    void Load(const IgesText& text, double unitScale = 0.001) {
        ASSERT_EQ(ReadGlobalSectionFromBytes(text.Bytes()), 1);
        ASSERT_GT(ReadIgesBytes(text.Bytes()), 0) << GetReadError();
        UnitScale = unitScale;
    }
};

inline PK_CLASS_t ClassOf(PK_ENTITY_t entity) {
    PK_CLASS_t cls = PK_CLASS_null;
    PK_ENTITY_ask_class(entity, &cls);
    return cls;
}

// How many faults the checker finds in the body; -1 when it cannot check it.
inline int FaultCount(PK_BODY_t body) {
    PK_BODY_check_o_t options;
    int n = -1;
    PK_check_fault_t* faults = nullptr;
    if (PK_BODY_check(body, &options, &n, &faults) != PK_ERROR_no_errors)
        return -1;
    PK_MEMORY_free(faults);
    return n;
}

inline void ExpectPoint(const PK_VECTOR_t& v, double x, double y, double z, double tolerance = 1e-9) {
    EXPECT_NEAR(v.coord[0], x, tolerance);
    EXPECT_NEAR(v.coord[1], y, tolerance);
    EXPECT_NEAR(v.coord[2], z, tolerance);
}

// A sheet over [u0, u1] x [0, 1] of the plane z = 0, u along x.
inline PK_BODY_t Square(double u0, double u1) {
    const PK_PLANE_sf_t sf{{{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}}};
    PK_PLANE_t plane = PK_ENTITY_null;
    PK_BODY_t body = PK_ENTITY_null;
    PK_PLANE_create(&sf, &plane);
    PK_SURF_make_sheet_body(plane, {{u0, 0, u1, 1}}, &body);
    return body;
}

} // namespace iges::testing
