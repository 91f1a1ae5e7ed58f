// The import driver on small files: which entities it converts, the layout of the part arrays,
// the units, the nothing-converted message and the modeller check.
#include "iges_text.h"
#include "import/bounded_surface_retries.h"
#include "import/import_state.h"
#include "import_driver.h"
#include "parasolid_session.h"
#include "temp_dir.h"

#include <modeller/pk.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace iges {
namespace {

using testing::IgesText;
using testing::TempDir;

// The status field of an entity's first directory line: blank, subordinate, use, hierarchy.
void SetStatus(IgesText& t, int de, int blank, int subordinate) {
    char status[9];
    std::snprintf(status, sizeof status, "%02d%02d0000", blank, subordinate);
    t.directory[de - 1].replace(64, 8, status);
}

void SetUnits(IgesText& t, int code) {
    t.global[0].replace(t.global[0].find(",2,2HMM,"), 8, "," + std::to_string(code) + ",2HMM,");
}

struct Imported {
    int result = -1;
    IgesPartArray first, second;
    std::string messages;
};

class ImportDriver : public ::testing::Test {
protected:
    void SetUp() override { StartParasolidSession(); }
    void TearDown() override { PK_SESSION_stop(); }

    Imported Import(const IgesText& text, IGES_OPTIONS options = {}) {
        const std::string path = dir_.file("a.igs");
        testing::WriteFile(path, text.Bytes());
        return ImportPath(path, options);
    }
    Imported ImportPath(const std::string& path, IGES_OPTIONS options = {}) {
        Imported r;
        ::testing::internal::CaptureStderr();
        r.result = ImportIges(std::u16string(path.begin(), path.end()), &options, r.first, r.second);
        r.messages = ::testing::internal::GetCapturedStderr();
        return r;
    }
    TempDir dir_;
};

bool Shows40534(const Imported& r) {
    return r.messages.find("no entity that could be converted") != std::string::npos;
}

int EdgeCount(PK_BODY_t body) {
    int n = 0;
    PK_EDGE_t* edges = nullptr;
    PK_BODY_ask_edges(body, &n, &edges);
    PK_MEMORY_free(edges);
    return n;
}

TEST_F(ImportDriver, CurvesGoToTheFirstPartWhateverTheirBlankStatus) {
    IgesText t;
    t.Entity(110, "110,0.,0.,0.,1.,0.,0.;");
    const int blanked = t.Entity(100, "100,0.,0.,0.,1.,0.,0.,1.;");
    SetStatus(t, blanked, 1, 0);
    const int a = t.Entity(110, "110,0.,0.,0.,0.,1.,0.;");
    const int b = t.Entity(110, "110,0.,1.,0.,1.,1.,0.;");
    SetStatus(t, a, 0, 1);
    SetStatus(t, b, 0, 1);
    t.Entity(102, "102,2," + std::to_string(a) + "," + std::to_string(b) + ";");
    const Imported r = Import(t);
    EXPECT_EQ(r.result, 1);
    ASSERT_EQ(r.first.size(), 1u);
    EXPECT_TRUE(r.second.empty());
    ASSERT_EQ(r.first[0].bodies.size(), 3u); // the subordinate lines only within their composite
    EXPECT_EQ(EdgeCount(r.first[0].bodies[2]), 2);
    EXPECT_FALSE(Shows40534(r)) << r.messages;
}

TEST_F(ImportDriver, NothingConvertibleShowsTheMessageOnlyWhenNothingFailed) {
    IgesText points;
    points.Entity(116, "116,1.,2.,3.;");
    points.Entity(124, "124,1.,0.,0.,0.,0.,1.,0.,0.,0.,0.,1.,0.;");
    IgesText empty;
    IgesText failing;
    failing.Entity(100, "100,0.,1.,1.,1.,1.,1.,1.;"); // zero radius
    for (const auto& [text, message] : {std::pair{&points, true}, {&empty, true}, {&failing, false}}) {
        const Imported r = Import(*text);
        EXPECT_EQ(r.result, 1) << r.messages;
        ASSERT_EQ(r.first.size(), 1u);
        EXPECT_TRUE(r.first[0].bodies.empty());
        EXPECT_TRUE(r.second.empty());
        EXPECT_EQ(Shows40534(r), message) << r.messages;
    }
}

TEST_F(ImportDriver, BadCurvesAreSkippedAndTheRestImports) {
    IgesText t;
    t.Entity(100, "100,0.,1.,1.,1.,1.,1.,1.;");
    t.Entity(126, "126,3,1,0,0,1,0,0.,0.,2.,1.,3.,3.,1.,1.,1.,1.,0.,0.,0.,1.,0.,0.,2.,0.,0.,3.,0.,0.,0.,1.;");
    t.Entity(102, "102,1,5;"); // itself only
    t.Entity(110, "110,0.,0.,0.,1.,0.,0.;");
    const Imported r = Import(t);
    ASSERT_EQ(r.first.size(), 1u);
    EXPECT_EQ(r.first[0].bodies.size(), 1u);
}

TEST_F(ImportDriver, LengthsAreScaledByTheFilesUnit) {
    const std::pair<int, double> cases[] = {{1, 2.54}, {2, 0.1}, {3, 100}, {6, 100}, {10, 1}, {99, 100}};
    for (const auto& [code, metres] : cases) {
        SCOPED_TRACE(code);
        IgesText t;
        SetUnits(t, code);
        t.Entity(110, "110,0.,0.,0.,100.,0.,0.;");
        const Imported r = Import(t);
        ASSERT_EQ(r.first.size(), 1u);
        ASSERT_EQ(r.first[0].bodies.size(), 1u);
        PK_BOX_t box;
        ASSERT_EQ(PK_TOPOL_find_box(r.first[0].bodies[0], &box), PK_ERROR_no_errors);
        EXPECT_NEAR(box.coord[3], metres, 1e-9 * metres);
    }
}

TEST_F(ImportDriver, TheSelfIntersectionCheckIsRestored) {
    IgesText t;
    t.Entity(110, "110,0.,0.,0.,1.,0.,0.;");
    for (PK_LOGICAL_t check : {PK_LOGICAL_true, PK_LOGICAL_false}) {
        PK_SESSION_set_check_self_int(check);
        Import(t);
        PK_LOGICAL_t after = -1;
        PK_SESSION_ask_check_self_int(&after);
        EXPECT_EQ(after, check);
    }
}

TEST_F(ImportDriver, AFileThatCannotBeReadIsNoSuccess) {
    const Imported r = ImportPath(dir_.file("missing.igs"));
    EXPECT_EQ(r.result, 0);
    ASSERT_EQ(r.first.size(), 1u); // the curve part is still there to be written, empty
    EXPECT_TRUE(r.first[0].bodies.empty());
    EXPECT_NE(r.messages.find("missing.igs"), std::string::npos) << r.messages;
}

TEST_F(ImportDriver, WithoutTheModellerNothingIsConverted) {
    IgesText t;
    t.Entity(110, "110,0.,0.,0.,1.,0.,0.;");
    PK_SESSION_stop();
    const Imported r = Import(t);
    StartParasolidSession();
    EXPECT_EQ(r.result, 0);
    ASSERT_EQ(r.first.size(), 1u);
    EXPECT_TRUE(r.first[0].bodies.empty());
    EXPECT_NE(r.messages.find("PK_ERROR: modeller not started (serious)"), std::string::npos) << r.messages;
}

TEST(BoundedSurfaceRetries, TheToleranceFallsTwiceByATenthAndIsResetWhateverHappens) {
    struct Case {
        int convertsAt; // attempt of the first converter that gives a body; 3 for none
        bool byImprint;
        std::vector<double> tolerances;
        std::vector<std::string> fallbacks;
    };
    const double step = static_cast<double>(0.1f);
    const Case cases[] = {
        {0, false, {1e-5}, {}},
        {2, false, {1e-5, 1e-5 * step, 1e-5 * step * step}, {}},
        {3, true, {1e-5, 1e-5 * step, 1e-5 * step * step}, {"imprint"}},
        {3, false, {1e-5, 1e-5 * step, 1e-5 * step * step}, {"imprint", "attach"}},
    };
    for (const Case& c : cases) {
        std::vector<double> tolerances;
        std::vector<std::string> fallbacks;
        const BoundedSurfaceConverters converters{[&](cIGES000*) {
                                                      tolerances.push_back(GeometryTolerance);
                                                      return static_cast<int>(tolerances.size()) - 1 ==
                                                                     c.convertsAt
                                                                 ? PK_BODY_t{7}
                                                                 : PK_ENTITY_null;
                                                  },
                                                  [&](cIGES000*) {
                                                      fallbacks.push_back("imprint");
                                                      return c.byImprint ? PK_BODY_t{8} : PK_ENTITY_null;
                                                  },
                                                  [&](cIGES000*) {
                                                      fallbacks.push_back("attach");
                                                      return PK_ENTITY_null;
                                                  }};
        const PK_BODY_t body = ImportBoundedSurfaceWithRetries(nullptr, converters);
        EXPECT_EQ(body, c.convertsAt < 3 ? 7 : c.byImprint ? 8 : 0);
        ASSERT_EQ(tolerances.size(), c.tolerances.size());
        for (std::size_t i = 0; i < tolerances.size(); ++i)
            EXPECT_DOUBLE_EQ(tolerances[i], c.tolerances[i]);
        EXPECT_EQ(fallbacks, c.fallbacks);
        EXPECT_EQ(GeometryTolerance, 1e-5);
    }
}

} // namespace
} // namespace iges
