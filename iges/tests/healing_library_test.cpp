// The healing library as the translator loads it: from the program folder by full path.
#include "healing_library.h"
#include "parasolid_session.h"
#include "temp_dir.h"

#include <modeller/pk.h>

#include <gtest/gtest.h>

namespace iges {
namespace {

class HealingLibrary : public ::testing::Test {
protected:
    void SetUp() override { StartParasolidSession(); }
    void TearDown() override { PK_SESSION_stop(); }
};

int CountEdges(PK_BODY_t body) {
    int count = 0;
    PK_EDGE_t* edges = nullptr;
    EXPECT_EQ(PK_BODY_ask_edges(body, &count, &edges), PK_ERROR_no_errors);
    PK_MEMORY_free(edges);
    return count;
}

TEST_F(HealingLibrary, SimplifiesABodyOfTheTranslatorsSession) {
    void* library = OpenHealingLibrary();
    ASSERT_NE(library, nullptr) << "no " << kHealingLibraryFile << " in " << ProgramFolder();
    const auto simplify =
        FindHealingFunction<SimplifyParasolidBodyToExport_t>(library, "SimplifyParasolidBodyToExport");
    ASSERT_NE(simplify, nullptr);
    EXPECT_EQ(FindHealingFunction(library, "NoSuchFunction"), nullptr);

    PK_AXIS2_sf_t basis{{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}};
    PK_BODY_t block = PK_ENTITY_null;
    ASSERT_EQ(PK_BODY_create_solid_block(0.01, 0.02, 0.03, &basis, &block), PK_ERROR_no_errors);
    PK_BODY_t body = block;
    EXPECT_EQ(simplify(&body, 1, 1, 1), 0);
    EXPECT_EQ(CountEdges(body), 12);
    // A tag the session does not know comes back as the modeller's error, not as success.
    PK_BODY_t stranger = body + 1000;
    EXPECT_NE(simplify(&stranger, 1, 1, 1), 0);
    EXPECT_NE(simplify(nullptr, 1, 1, 1), 0);
}

TEST(HealingLibraryMissing, AFolderWithoutItGivesNone) {
    testing::TempDir empty;
    EXPECT_EQ(OpenHealingLibrary(empty.path().string()), nullptr);
    EXPECT_EQ(FindHealingFunction(nullptr, "SimplifyParasolidBodyToExport"), nullptr);
}

} // namespace
} // namespace iges
