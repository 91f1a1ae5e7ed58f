// Each test runs in a session of its own over the memory frustrum.
#pragma once

#include "memory_frustrum.h"
#include "test_bodies.h"

#include <modeller/pk.h>
#include <modeller/pk_test.h>

#include <gtest/gtest.h>

class ModellerTest : public ::testing::Test {
protected:
    void SetUp() override {
        memory_frustrum::files().clear();
        memory_frustrum::fail_writes_after(-1);
        PK_TEST_clear_errors();
        memory_frustrum::start_session();
    }
    void TearDown() override {
        PK_TEST_clear_errors();
        memory_frustrum::stop_session();
    }

    // The tag the next new entity gets: tags only grow, so an unchanged value shows nothing was made.
    static PK_ENTITY_t next_tag() {
        PK_POINT_t point = PK_ENTITY_null;
        const PK_POINT_sf_t origin{{{0, 0, 0}}};
        test_bodies::check(PK_POINT_create(&origin, &point));
        test_bodies::check(PK_ENTITY_delete(1, &point));
        return point + 1;
    }
};

// The position of a curve at t.
inline PK_VECTOR_t position_at(PK_CURVE_t curve, double t) {
    PK_VECTOR_t p;
    test_bodies::check(PK_CURVE_eval(curve, t, 0, &p));
    return p;
}

inline void expect_near(const PK_VECTOR_t& a, const PK_VECTOR_t& b, double tolerance) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a.coord[i], b.coord[i], tolerance) << "coordinate " << i;
}
