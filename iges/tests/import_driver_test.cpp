// The import driver on small files: which entities it converts, the layout of the part arrays,
// the units, the nothing-converted message and the modeller check.
#include "corpus_files.h"
#include "cube_brep.h"
#include "entity.h"
#include "iges_text.h"
#include "import/bounded_surface_retries.h"
#include "import/import_state.h"
#include "import_driver.h"
#include "import_fixture.h"
#include "parasolid_session.h"
#include "progress.h"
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
void SetUnits(IgesText& t, int code) {
    // Swaps just the code and keeps the name MM, which code 3 reads. The searched text is the 8
    // characters replaced; if the default global line loses it, replace throws.
    t.global[0].replace(t.global[0].find(",2,2HMM,"), 8, "," + std::to_string(code) + ",2HMM,");
}

// What one run of the driver gave back: its return value, both part arrays and the text it wrote
// to stderr.
struct Imported {
    int result = -1;
    IgesPartArray first, second;
    std::string messages;
};

// Inside namespace iges, plain testing means iges::testing, so GoogleTest's own names need the
// leading colons here and below.
class ImportDriver : public ::testing::Test {
protected:
    void SetUp() override { StartParasolidSession(); }
    void TearDown() override { PK_SESSION_stop(); }

    // Goes through a real file, so reading is part of what is tested. A second call in the same
    // test overwrites a.igs.
    Imported Import(const IgesText& text, IGES_OPTIONS options = {},
                    const ImportConverters& converters = DefaultImportConverters()) {
        const std::string path = dir_.file("a.igs");
        testing::WriteFile(path, text.Bytes());
        return ImportPath(path, options, converters);
    }
    // The options are a copy, so anything the driver changes in them does not reach the caller.
    Imported ImportPath(const std::string& path, IGES_OPTIONS options = {},
                        const ImportConverters& converters = DefaultImportConverters()) {
        Imported r;
        ::testing::internal::CaptureStderr();
        // The path is widened one char at a time, which gives the right name for ASCII paths. The
        // driver must run between the two capture calls, or its messages are missed.
        r.result =
            ImportIgesWith(converters, std::u16string(path.begin(), path.end()), &options, r.first, r.second);
        r.messages = ::testing::internal::GetCapturedStderr();
        return r;
    }
    TempDir dir_;
};

// Recognises the message by a piece of its wording, so a change of that wording has to be made
// here too; otherwise the tests that expect no message would pass without checking anything.
bool Shows40534(const Imported& r) {
    return r.messages.find("no entity that could be converted") != std::string::npos;
}

// The modeller hands out the edge array in its own memory, which the caller has to free. If the
// query fails, the count stays 0.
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
    // Blank status 1 with subordinate 0: hidden but independent, so it still counts as a curve of
    // its own.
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
    // The bodies follow file order: the line, the blanked arc, then the composite, whose two lines
    // become two edges of one body.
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
    // Points and a matrix are not converted and do not count as failures, so that file is treated
    // like the empty one and the message appears. The arc is tried and fails, which keeps the
    // message away. All three runs still return 1 with an empty curve part.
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
    // The six knots are 0, 0, 2, 1, 3, 3: the step down from 2 to 1 makes the curve invalid.
    t.Entity(126, "126,3,1,0,0,1,0,0.,0.,2.,1.,3.,3.,1.,1.,1.,1.,0.,0.,0.,1.,0.,0.,2.,0.,0.,3.,0.,0.,0.,1.;");
    // As the third entity this composite has DE 5, the very number it lists, so following its
    // members without a guard would not end.
    t.Entity(102, "102,1,5;"); // itself only
    t.Entity(110, "110,0.,0.,0.,1.,0.,0.;");
    const Imported r = Import(t);
    ASSERT_EQ(r.first.size(), 1u);
    EXPECT_EQ(r.first[0].bodies.size(), 1u);
}

// Keeps the entity positions in the order they are reported and drops the other progress calls.
struct EntityPositions : Progress {
    std::vector<int> positions;
    void SetFileRange(int) override {}
    void SetEntityRange(int) override {}
    void SetFilePos(int) override {}
    void SetEntityPos(int position) override { positions.push_back(position); }
};

// Trimmed surfaces in a row are converted together: the bar waits at the run's first one until the
// run is converted, moves along it as each is finished, and then on past it.
TEST_F(ImportDriver, TheBarFollowsARunOfTrimmedSurfacesAsItIsConverted) {
    IgesText t;
    t.Entity(110, "110,0.,0.,0.,1.,0.,0.;");
    const int first = t.Entity(144, "144,0,1,0,0;"); // no surface: no body, but finished all the same
    const int line = t.Entity(110, "110,0.,0.,0.,0.,1.,0.;");
    SetStatus(t, line, 0, 1); // a subordinate line does not end the run
    const int last = t.Entity(144, "144,0,1,0,0;");
    const int after = t.Entity(110, "110,0.,1.,0.,1.,1.,0.;");
    EntityPositions progress;
    SetRunProgress(&progress);
    std::vector<int> atConversion;
    ImportConverters c = DefaultImportConverters();
    // The init capture copies the default converter before the assignment replaces it. Calling
    // c.trimmedSurfaces from inside the lambda would call the lambda itself.
    c.trimmedSurfaces = [&, convert = c.trimmedSurfaces](const std::vector<cIGES000*>& entities) {
        // Noted before converting, so it shows where the bar stands while the run is being worked
        // on.
        atConversion.push_back(progress.positions.back());
        return convert(entities);
    };
    const Imported r = Import(t, {}, c);
    // The progress object is local to this test, so it is unregistered before it goes out of
    // scope.
    SetRunProgress(nullptr);
    // One entry means one call for both trimmed surfaces, made while the bar stood at the first.
    EXPECT_EQ(atConversion, std::vector<int>{first});
    // The DEs are 1, 3, 5, 7 and 9, so this reads 1, 3, 3, 7, 9: 3 on reaching the run and again
    // when its first surface is finished, 7 when the last is, then 9. The subordinate line at 5 is
    // not reported.
    EXPECT_EQ(progress.positions, (std::vector<int>{1, first, first, last, after}));
    ASSERT_EQ(r.first.size(), 1u);
    EXPECT_EQ(r.first[0].bodies.size(), 2u);
}

TEST_F(ImportDriver, LengthsAreScaledByTheFilesUnit) {
    // Code 3 names its unit in parameter 15, here millimetres.
    const std::pair<int, double> cases[] = {{1, 2.54}, {2, 0.1}, {3, 0.1}, {6, 100}, {10, 1}, {99, 100}};
    // The line is 100 units long and the modeller works in metres: 100 inches are 2.54, 100
    // millimetres 0.1, 100 centimetres 1. Code 99 is no known unit, and its lengths are taken as
    // metres.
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
        // Entry 3 of the box is its greatest x, the far end of the line. The tolerance is relative
        // because the expected lengths run from 0.1 to 100.
        EXPECT_NEAR(box.coord[3], metres, 1e-9 * metres);
    }
}

TEST_F(ImportDriver, TheSelfIntersectionCheckIsRestored) {
    IgesText t;
    t.Entity(110, "110,0.,0.,0.,1.,0.,0.;");
    // Both settings are tried, since a driver that left the check fixed at one value would still
    // pass with that value.
    for (PK_LOGICAL_t check : {PK_LOGICAL_true, PK_LOGICAL_false}) {
        PK_SESSION_set_check_self_int(check);
        Import(t);
        // Starts at a value that is neither true nor false, so a failed query cannot pass for a
        // restored setting.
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
    // One message: the file holds nothing only because it could not be read.
    EXPECT_FALSE(Shows40534(r)) << r.messages;
}

TEST_F(ImportDriver, WithoutTheModellerNothingIsConverted) {
    IgesText t;
    t.Entity(110, "110,0.,0.,0.,1.,0.,0.;");
    // Stops the session SetUp started, so the driver meets a modeller that is not running. It is
    // started again straight after the import, which leaves TearDown a session to stop.
    PK_SESSION_stop();
    const Imported r = Import(t);
    StartParasolidSession();
    EXPECT_EQ(r.result, 0);
    ASSERT_EQ(r.first.size(), 1u);
    EXPECT_TRUE(r.first[0].bodies.empty());
    EXPECT_NE(r.messages.find("PK_ERROR: modeller not started (serious)"), std::string::npos) << r.messages;
}

// The square of a row at u0, one wide.
PK_BODY_t Square(double u0) {
    // Square(0) covers x from 0 to 1 and Square(1) from 1 to 2, so they meet exactly at x = 1 and
    // can be sewn.
    return testing::Square(u0, u0 + 1);
}

// Stand-ins for the converters beyond curves: each surface gives the next square of a row, so
// neighbours share an edge; a solid gives two squares; an instance appends a part named "408".
// What they were asked is recorded.
struct StandIns {
    int squares = 0;
    bool surfacesFail = false;
    bool placingFails = false;
    std::vector<int32_t> matrices; // of each placed surface
    std::vector<int32_t> types;    // of each entity handed to a stand-in
    std::vector<PK_BODY_t> sheets; // made for surfaces

    ImportConverters Converters() {
        auto sheet = [this](cIGES000* entity) {
            // Recorded before the failure check, so the list also names surfaces that gave no
            // body.
            types.push_back(entity->GetType());
            if (surfacesFail)
                return PK_ENTITY_null;
            sheets.push_back(Square(squares++));
            return sheets.back();
        };
        // Starts from the real converters, so curves are still converted by the modeller while the
        // rest is replaced.
        ImportConverters c = DefaultImportConverters();
        c.surfaceToSheet = sheet;
        c.boundedSurface = sheet;
        // Returns one body per entity in the same order, with a null tag for a failure, so each
        // result can be matched to its surface.
        c.trimmedSurfaces = [sheet](const std::vector<cIGES000*>& entities) {
            std::vector<PK_BODY_t> bodies;
            for (cIGES000* entity : entities)
                bodies.push_back(sheet(entity));
            return bodies;
        };
        c.applyTransform = [this](int32_t matrixDe, PK_BODY_t) {
            matrices.push_back(matrixDe);
            return !placingFails;
        };
        c.manifoldSolid = [this](cIGES000* entity, IGES_OPTIONS*) {
            types.push_back(entity->GetType());
            // A solid's bodies are passed on through the global SolidGroupList, not returned. Form
            // 1 leaves the list untouched, so bodies still there from an earlier solid would show
            // up as an extra part.
            if (entity->form == 0) // form 1 stands for a solid that makes nothing
                SolidGroupList = {Square(100), Square(200)};
        };
        c.subfigureInstance = [this](cIGES000* entity, IGES_OPTIONS*, IgesPartArray& parts,
                                     PK_TRANSF_t transform) {
            types.push_back(entity->GetType());
            // An instance at the top level of the file is not inside another one, so no outer
            // transform is passed.
            EXPECT_EQ(transform, PK_ENTITY_null);
            parts.push_back({{Square(300)}, "408"});
        };
        return c;
    }
};

constexpr const char* kSurface128 =
    "128,1,1,1,1,0,0,1,0,0,0.,0.,1.,1.,0.,0.,1.,1.,1.,1.,1.,1.,0.,0.,0.,1.,0.,"
    "0.,0.,1.,0.,1.,1.,0.,0.,1.,0.,1.;";

TEST_F(ImportDriver, SurfacesSolidsAndInstancesGoToTheirPartsInFileOrder) {
    IgesText t;
    t.Entity(110, "110,0.,0.,0.,1.,0.,0.;");
    const int matrix = t.Entity(124, "124,1.,0.,0.,10.,0.,1.,0.,0.,0.,0.,1.,0.;");
    t.Entity(128, kSurface128);
    SetStatus(t, t.Entity(190, "190,0,0;"), 1, 0);
    t.Entity(186, "186,0,1,0;");
    t.Entity(143, "143,0,0,0;");
    t.Entity(408, "408,0,0.,0.,0.,1.;");
    SetStatus(t, t.Entity(144, "144,0,1,0,0;"), 1, 0);
    // Form 1 selects the solid that makes nothing: it must be asked for but add no part.
    t.Entity(186, "186,0,1,0;", 1);
    t.Entity(128, kSurface128, 0, matrix);
    SetStatus(t, t.Entity(128, kSurface128), 0, 2); // only ever part of another entity
    t.Entity(194, "194,0,0,1.,45.;");               // a cone only under a face
    StandIns standIns;
    const Imported r = Import(t, {}, standIns.Converters());
    EXPECT_EQ(r.result, 1);
    // Ten entities could give bodies, but the line is a curve and the subordinate 128 is passed
    // over, which leaves eight in file order, blanked ones included.
    EXPECT_EQ(standIns.types, (std::vector<int32_t>{128, 190, 186, 143, 408, 144, 186, 128}));
    // Five surfaces were made but three were placed, the last of them by the matrix. A surface
    // without a matrix is still handed over, with 0 as its DE.
    EXPECT_EQ(standIns.matrices, (std::vector<int32_t>{0, 0, matrix}));
    // The curve part comes first, then solids and instances as they occur; visible surfaces are
    // gathered into one part at the end, even though the first 128 stands before the solid.
    ASSERT_EQ(r.first.size(), 4u);
    EXPECT_EQ(r.first[0].bodies.size(), 1u); // the line
    EXPECT_EQ(r.first[1].bodies.size(), 2u); // the first solid; the second made nothing
    EXPECT_EQ(r.first[2].name, "408");
    EXPECT_EQ(r.first[3].bodies.size(), 3u); // 128, 143 and the placed 128, unsewn
    ASSERT_EQ(r.second.size(), 1u);
    EXPECT_EQ(r.second[0].bodies.size(), 2u); // the blanked 190 and 144
    EXPECT_FALSE(Shows40534(r)) << r.messages;
}

// A definition is converted only through its instances: one part each, named after it.
TEST_F(ImportDriver, ASubfigureDefinitionWithoutAnInstanceMakesNothing) {
    for (const int instances : {0, 1, 2}) {
        SCOPED_TRACE(std::to_string(instances) + " instances");
        IgesText t;
        const int cube = AddCube(t);
        // DEs go up in twos. Everything up to the cube is made subordinate; otherwise the cube
        // would also be converted on its own and add a part.
        for (int de = 1; de <= cube; de += 2) // the cube and what it is made of belong to the definition
            SetStatus(t, de, 0, 1);
        const int definition = t.Entity(308, "308,0,4HCube,1," + std::to_string(cube) + ";");
        // The instances are 20 units apart in x: the second one's record holds 20. as its shift.
        for (int i = 0; i < instances; ++i)
            t.Entity(408, "408," + std::to_string(definition) + "," + std::to_string(20 * i) + ".,0.,0.,1.;");
        const Imported r = Import(t);
        // After the curve part, which is always there.
        ASSERT_EQ(r.first.size(), static_cast<size_t>(1 + instances)) << r.messages;
        EXPECT_TRUE(r.first[0].bodies.empty());
        for (std::size_t i = 1; i < r.first.size(); ++i) {
            EXPECT_EQ(r.first[i].name, "Cube");
            EXPECT_EQ(r.first[i].bodies.size(), 1u);
        }
        EXPECT_TRUE(r.second.empty());
    }
}

TEST_F(ImportDriver, OnlyBlankedOrFailedSurfacesDecideTheMessage) {
    struct Case {
        const char* name;
        bool blanked, surfacesFail, placingFails;
        std::size_t blankedParts;
        bool message;
    };
    // Blanked surfaces do reach the second array, yet the message still appears because nothing
    // visible came out. A surface that fails, or that its matrix cannot place, counts as a failure
    // and keeps the message away.
    const Case cases[] = {
        {"only blanked surfaces", true, false, false, 1, true},
        {"a surface that fails", false, true, false, 0, false},
        {"a surface its matrix cannot place", false, false, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IgesText t;
        const int matrix = t.Entity(124, "124,1.,0.,0.,10.,0.,1.,0.,0.,0.,0.,1.,0.;");
        const int surface = t.Entity(128, kSurface128, 0, matrix);
        if (c.blanked)
            SetStatus(t, surface, 1, 0);
        StandIns standIns;
        standIns.surfacesFail = c.surfacesFail;
        standIns.placingFails = c.placingFails;
        const Imported r = Import(t, {}, standIns.Converters());
        EXPECT_EQ(r.result, 1);
        // With no sheet left there is no surface part at all, just the curve part.
        ASSERT_EQ(r.first.size(), 1u);
        EXPECT_EQ(r.second.size(), c.blankedParts);
        EXPECT_EQ(Shows40534(r), c.message) << r.messages;
        if (c.placingFails) { // the sheet that could not be placed is gone
            ASSERT_EQ(standIns.sheets.size(), 1u);
            PK_CLASS_t cls = PK_CLASS_null;
            // The tag must be dead: a sheet left behind would stay in the session without
            // belonging to any part.
            EXPECT_EQ(PK_ENTITY_ask_class(standIns.sheets[0], &cls), PK_ERROR_not_an_entity);
        }
    }
}

TEST_F(ImportDriver, EachListIsSewnWhenAskedAndItHoldsMoreThanOneBody) {
    struct Case {
        bool sew;
        int visible, blanked;
        std::size_t visibleBodies, blankedBodies;
    };
    // In the first case the squares start at 0, 1 and 2. The visible one touches the first blanked
    // one at x = 1, but the two lists are sewn separately, so each ends up with one body.
    const Case cases[] = {
        {true, 1, 2, 1, 1}, // one visible body is not sewn; two blanked neighbours are
        {true, 0, 2, 0, 1}, // the blanked list is sewn even with no visible one
        {true, 2, 0, 1, 0},
        {false, 2, 2, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sew << " " << c.visible << " " << c.blanked);
        IgesText t;
        for (int i = 0; i < c.visible; ++i)
            t.Entity(128, kSurface128);
        for (int i = 0; i < c.blanked; ++i)
            SetStatus(t, t.Entity(128, kSurface128), 1, 0);
        IGES_OPTIONS options;
        options.sewBodies = c.sew ? 1 : 0;
        options.sewTolerance = 1e-4;
        StandIns standIns;
        const Imported r = Import(t, options, standIns.Converters());
        // A list without bodies gives no part, while the curve part in the first array is always
        // counted.
        const std::size_t visibleParts = c.visible > 0 ? 1 : 0, blankedParts = c.blanked > 0 ? 1 : 0;
        ASSERT_EQ(r.first.size(), 1 + visibleParts);
        ASSERT_EQ(r.second.size(), blankedParts);
        if (visibleParts)
            EXPECT_EQ(r.first[1].bodies.size(), c.visibleBodies);
        if (blankedParts)
            EXPECT_EQ(r.second[0].bodies.size(), c.blankedBodies);
    }
}

// A flat bilinear 128 over [x0, x0 + 1] x [0, 1] in millimetres; rational with the given weight.
std::string FlatSurface(int x0, const char* weight = nullptr) {
    // For x0 = 1 the corners run from x = 1 to x = 2. Giving a weight also turns the polynomial
    // flag from 1 to 0, so that the surface is read as rational; a weight of "0." then makes it
    // invalid.
    const std::string a = std::to_string(x0) + ".", b = std::to_string(x0 + 1) + ".";
    const std::string w = weight ? weight : "1.";
    return std::string("128,1,1,1,1,0,0,") + (weight ? "0" : "1") + ",0,0,0.,0.,1.,1.,0.,0.,1.,1.," + w +
           "," + w + "," + w + "," + w + "," + a + ",0.,0.," + b + ",0.,0.," + a + ",1.,0.," + b +
           ",1.,0.,0.,1.,0.,1.;";
}

TEST_F(ImportDriver, SurfacesBecomeSheetsAndNeighboursAreSewnIntoOne) {
    IgesText t;
    t.Entity(128, FlatSurface(0));
    t.Entity(128, FlatSurface(1));
    t.Entity(128, FlatSurface(5, "0.")); // no surface: counted as failed, the rest imports
    for (int sew : {0, 1}) {
        SCOPED_TRACE(sew);
        IGES_OPTIONS options;
        options.sewBodies = sew;
        const Imported r = Import(t, options);
        EXPECT_EQ(r.result, 1);
        ASSERT_EQ(r.first.size(), 2u);
        ASSERT_EQ(r.first[1].bodies.size(), sew ? 1u : 2u);
        PK_BOX_t box;
        ASSERT_EQ(PK_TOPOL_find_box(r.first[1].bodies[0], &box), PK_ERROR_no_errors);
        // Unsewn, the first body is one square and ends at 1 mm, or 0.001 m. Sewn, the single body
        // spans both squares and ends at 0.002 m.
        EXPECT_NEAR(box.coord[3], sew ? 0.002 : 0.001, 1e-6);
        EXPECT_FALSE(Shows40534(r)) << r.messages;
    }
}

TEST_F(ImportDriver, EveryCorpusFileImports) {
    const char* dir = std::getenv("IGES_CORPUS_DIR");
    int imported = 0;
    // The environment variable chooses the folder; when it is unset or empty the built-in default
    // is used.
    for (const auto& file : testing::IgesFiles(dir && *dir ? dir : IGES_CORPUS_DEFAULT)) {
        SCOPED_TRACE(file.filename().string());
        const Imported r = ImportPath(file.string());
        EXPECT_EQ(r.result, 1) << r.messages;
        EXPECT_FALSE(r.first.empty());
        ++imported;
        PK_SESSION_stop(); // a fresh session per file, as each run of the translator has
        StartParasolidSession();
    }
    // A folder without IGES files would skip the loop and pass unnoticed.
    EXPECT_GT(imported, 0);
}

// Needs no modeller session: the bodies are plain numbers, and the converters ignore the entity,
// which is null.
TEST(BoundedSurfaceRetries, TheToleranceFallsTwiceByATenthAndIsResetWhateverHappens) {
    struct Case {
        int convertsAt; // attempt of the first converter that gives a body; 3 for none
        bool byImprint;
        std::vector<double> tolerances;
        std::vector<std::string> fallbacks;
    };
    // The factor is the float 0.1, slightly above the double 0.1. The difference is far larger
    // than EXPECT_DOUBLE_EQ allows, so a plain 0.1 here would fail.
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
                                                      // The tolerance reaches the converter through the
                                                      // global GeometryTolerance, so it is read during
                                                      // each attempt. After the push, size minus one is
                                                      // the attempt's number from 0; with convertsAt 2 the
                                                      // third call gives body 7.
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
        // 7 comes from the normal converter, 8 from the imprint fallback, and 0 is the null tag
        // when all five attempts fail.
        EXPECT_EQ(body, c.convertsAt < 3 ? 7 : c.byImprint ? 8 : 0);
        // Stops here on a different count, because the loop below indexes both lists.
        ASSERT_EQ(tolerances.size(), c.tolerances.size());
        for (std::size_t i = 0; i < tolerances.size(); ++i)
            EXPECT_DOUBLE_EQ(tolerances[i], c.tolerances[i]);
        EXPECT_EQ(fallbacks, c.fallbacks);
        // Compared exactly: the starting value has to be put back after success and failure alike,
        // or the next surface would begin with a reduced tolerance.
        EXPECT_EQ(GeometryTolerance, 1e-5);
    }
}

} // namespace
} // namespace iges
