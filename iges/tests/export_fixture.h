#pragma once

// A session of the modeller and a fresh entity store with its default view, in millimetres, for the
// export's tests.

#include "entity.h"
#include "import/import_state.h"
#include "parasolid_session.h"

#include <modeller/pk.h>
#include <modeller/pk_test.h>

#include <gtest/gtest.h>

namespace iges::testing {

class ExportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        StartParasolidSession();
        PK_TEST_clear_errors();
        DeleteAllEntities(GetEntityCount());
        EnsureEntityStore();
        UnitScale = 1000; // millimetres
    }
    void TearDown() override {
        DeleteAllEntities(GetEntityCount());
        PK_TEST_clear_errors();
        PK_SESSION_stop();
        UnitScale = 1.0;
    }
};

} // namespace iges::testing
