// Corpus files of trimmed and bounded surfaces through zriges and its caller, judged by Open
// CASCADE's reader and transfer in the probe: face count, total area and box.
#include "corpus_files.h"
#include "entity.h"
#include "iges_reader.h"
#include "import/import_state.h"
#include "test_solids.h"
#include "translator_runs.h"

#include <modeller/pk.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <future>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace iges {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// Files whose shapes are 143s and 144s outside subfigures, with untrimmed surfaces and curves beside.
bool IsTrimmedSurfaceFile(const fs::path& file) {
    static const std::set<int> trimmed = {143, 144};
    // Built from a copy of kCurveTypes, which stays as it is. Both sets are made on the first call
    // and kept, since the test asks about every file of the corpus.
    static const std::set<int> others = [] {
        std::set<int> types = kCurveTypes;
        types.insert(kNotShapeTypes.begin(), kNotShapeTypes.end());
        types.insert({114, 118, 120, 122, 128, 190, 192, 196});
        return types;
    }();
    return AllTopLevelAmong(file, trimmed, others);
}

// Files where our import and Open CASCADE's differ, and why.
struct Difference {
    // Must equal the file name exactly, upper and lower case included.
    const char* file;
    // In these three flags true keeps the check for the file and false drops it.
    bool faces; // the face counts still agree
    bool area;  // the areas still agree
    bool box;   // the boxes still agree
    const char* reason;
};
// A file that is not listed gets all three checks. For occt_PRO19800.igs faces and area are still
// compared and only the box is left out. The sphere areas in the last entry follow from 4 pi r2:
// 0.0314 m2 at 0.05 m and 0.0302 m2 at 0.049 m.
constexpr Difference kDifferences[] = {
    {"eggtol_Sphere.igs", true, false, false, "Open CASCADE's transfer gives the sphere a face of no area"},
    {"occt_CTS17806-38038.igs", true, false, false,
     "Open CASCADE's face has 5.58 mm2, less than the 6.07 mm2 that its boundary alone encloses"},
    {"occt_PRO19800.igs", true, true, false,
     "Open CASCADE's box is its whole cone's (0.17 mm lower than any point of the half cone): its face "
     "closes the loop with the whole top circle, so its parameter box spans a whole turn, and the box "
     "is measured over that"},
    {"sw2006_sphere_standard__internal_cuts2.IGS", false, false, false,
     "Open CASCADE's is the doubtful read: four 144s on two spheres (one outer loop, two small holes "
     "each) give it three faces each, every loop a face on its own: the holes' discs, and the outside of "
     "the large loop, so the two 144s of a sphere have more area than the sphere (0.0364 against 0.0314 "
     "m2 at radius 50 mm, 0.0350 against 0.0302 at 49). Ours: 387 and 451 one face each, inside the outer "
     "loop less the holes; 193 and 257 are the file's fault, their outer boundary a small loop lying "
     "inside their large \"hole\", and give that region less the small loops as a face beside the rest of "
     "the sphere (193) or nothing (257)"},
};

struct Received {
    int bodies = 0;
    int solids = 0;
    int faces = 0;
    double area = 0;
    Box box;
};

// A file that cannot be received gives the same zeros as one without bodies, so callers compare or
// check the face count. The bodies stay in the test's session until TearDown stops it.
Received Receive(const fs::path& xmt) {
    Received r;
    for (PK_BODY_t body : ReceiveParts(xmt)) {
        ++r.bodies;
        r.solids += IsOfType(body, PK_BODY_type_solid_c) ? 1 : 0;
        PK_BOX_t box;
        // A failed query leaves its share out of the totals, while the body is still counted.
        if (PK_TOPOL_find_box(body, &box) == PK_ERROR_no_errors)
            r.box.Add(box.coord);
        double area = 0;
        if (PK_TOPOL_eval_area(1, &body, &area) == PK_ERROR_no_errors)
            r.area += area;
        int n = 0;
        PK_FACE_t* faces = nullptr;
        if (PK_BODY_ask_faces(body, &n, &faces) == PK_ERROR_no_errors) {
            r.faces += n;
            PK_MEMORY_free(faces);
        }
    }
    return r;
}

// The file's resolution in metres; 0 when it cannot be read.
double Resolution(const fs::path& file) {
    // The reader keeps the global section in shared state: this call has to come first, and the
    // getters below then speak of the file read last.
    if (ReadGlobalSection(file.string()) == 0)
        return 0;
    // The resolution is in the file's own unit. With 0.001 in a file in millimetres this gives
    // 0.001 * 0.001 = 1e-6 m.
    return GetGlobalSection().minResolution * UnitScaleForCode(GetUnitsCode());
}

class TrimmedCorpus : public TranslatorRuns {
protected:
    // The area name gives these tests a work folder apart from those of other areas, with one
    // folder per test below it.
    TrimmedCorpus() : TranslatorRuns("trimmed") {}
};

TEST_F(TrimmedCorpus, SheetsAgreeWithOpenCascadesReader) {
    int judged = 0;
    for (const fs::path& file : IgesFiles(CorpusDir())) {
        if (!IsTrimmedSurfaceFile(file))
            continue;
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        ++judged;
        // Stays null for a file without a listed difference, and then every check below applies.
        const Difference* known = nullptr;
        for (const Difference& k : kDifferences)
            if (k.file == name)
                known = &k;
        const fs::path out = work_ / file.stem();
        const std::string log = ImportThroughCaller(file, work_ / "tmp", out);
        // Surfaces arrive in the first numbered file, beside the curve file. If the import wrote
        // none, ours has 0 faces and the comparison of faces shows it.
        const Received ours = Receive(out / "iges_import_1.xmt_txt");
        const TheirFaces theirs = OcctFaces(file);
        // Without a finished probe the totals may be partial, so the whole test ends here.
        ASSERT_TRUE(theirs.done);
        std::printf("%s: ours %d faces, area %.9g; Open CASCADE's %d faces, area %.9g\n", name.c_str(),
                    ours.faces, ours.area, theirs.faces, theirs.area);
        if (!known || known->faces)
            EXPECT_EQ(ours.faces, theirs.faces);
        // One part in a thousand of their area: for 0.0314 m2 a difference of 3.14e-5 m2 is
        // allowed.
        if (!known || known->area)
            EXPECT_NEAR(ours.area, theirs.area, 1e-3 * theirs.area);
        if (ours.box.empty || (known && !known->box))
            continue;
        // The file's own precision plus a fixed allowance, which still leaves a tolerance when
        // Resolution gives 0. For a resolution of 1e-6 m the limit is 1.2e-6 m.
        const double within = Resolution(file) + 2e-7;
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(ours.box.c[i], theirs.box.c[i], within) << "box coordinate " << i;
    }
    // Guards against passing on nothing, as with an empty corpus folder or a filter that matches
    // no file.
    EXPECT_GT(judged, 0) << "no trimmed-surface files in " << CorpusDir();
    std::printf("%d trimmed-surface files judged\n", judged);
}

// With sewing on, the faces of a closed model sew into one solid.
TEST_F(TrimmedCorpus, CubesSewIntoOneSolid) {
    for (const char* name : {"gmsh_cube1000.igs", "sw2005_cube.IGS"}) {
        SCOPED_TRACE(name);
        const fs::path file = CorpusDir() / name;
        ASSERT_TRUE(fs::exists(file));
        const fs::path out = work_ / file.stem();
        const std::string log = ImportThroughCaller(file, work_ / "tmp", out, true);
        ASSERT_TRUE(fs::exists(out / "iges_import_1.xmt_txt")) << log;
        const Received ours = Receive(out / "iges_import_1.xmt_txt");
        // The face count alone would not show the sewing: six loose sheets have 6 faces too, but
        // they are 6 bodies and no solid.
        EXPECT_EQ(ours.bodies, 1);
        EXPECT_EQ(ours.solids, 1);
        EXPECT_EQ(ours.faces, 6);
    }
}

// Bodies written as trimmed surfaces, read by Open CASCADE's reader and imported back by zriges.
struct FaceRoundTrip {
    std::string log;
    fs::path iges, back;
    // -1 until the reader has answered, and also its answer for a file it cannot read; 0 means
    // read without a fail message.
    int fails = -1;
    TheirFaces theirs;
};

// Runs on a thread of its own beside the other round trips. It works only through files and child
// processes and makes no modeller call, so the session stays with the test's thread.
FaceRoundTrip ExportFacesAndReadBack(const fs::path& bodies, const fs::path& work) {
    FaceRoundTrip r;
    // The folder name is needed because the corpus sources are all called iges_import_1:
    // gmsh_cube1000/iges_import_1.xmt_txt becomes gmsh_cube1000-iges_import_1, and
    // modeller/block.xmt_txt becomes modeller-block.
    const std::string stem = bodies.parent_path().filename().string() + "-" + bodies.stem().string();
    // The translator uses fixed file names in its temporary folder, so trips running at the same
    // time each need their own.
    const fs::path tmp = work / ("tmp-" + stem);
    fs::create_directories(tmp);
    r.iges = work / (stem + ".igs");
    r.log = ExportThroughCaller(bodies, tmp, r.iges, 2);
    r.fails = OcctFails(r.iges);
    r.theirs = OcctFaces(r.iges);
    r.back = work / (stem + "-back");
    r.log += ImportThroughCaller(r.iges, tmp, r.back);
    return r;
}

// Returns void because the ASSERT macros need it. A failure is recorded and ends this function,
// but the caller carries on.
void SetColour(PK_ENTITY_t owner, std::array<double, 3> rgb) {
    PK_ATTDEF_t colour = PK_ENTITY_null;
    PK_ATTRIB_t attrib = PK_ENTITY_null;
    ASSERT_EQ(PK_ATTDEF_find(PK_ATTDEF_colour_name, &colour), PK_ERROR_no_errors);
    ASSERT_EQ(PK_ATTRIB_create_empty(owner, colour, &attrib), PK_ERROR_no_errors);
    ASSERT_EQ(PK_ATTRIB_set_doubles(attrib, 0, 3, rgb.data()), PK_ERROR_no_errors);
}

// A block whose faces are red and blue in turn.
PK_BODY_t TwoColourBlock(const PK_AXIS2_sf_t& basis) {
    PK_BODY_t block = PK_ENTITY_null;
    int n = 0;
    PK_FACE_t* faces = nullptr;
    if (PK_BODY_create_solid_block(0.02, 0.01, 0.005, &basis, &block) != PK_ERROR_no_errors ||
        PK_BODY_ask_faces(block, &n, &faces) != PK_ERROR_no_errors)
        return PK_ENTITY_null;
    // Even places in the modeller's list become red and odd ones blue, three of each on a block's
    // six faces.
    for (int i = 0; i < n; ++i)
        SetColour(faces[i], i % 2 ? std::array<double, 3>{0, 0, 1} : std::array<double, 3>{1, 0, 0});
    PK_MEMORY_free(faces);
    return block;
}

TEST_F(TrimmedCorpus, FaceExportsReadBackByOpenCascadeAndByZriges) {
    std::vector<fs::path> sources;
    // The reference direction has length 1 (0.36 + 0.64) and is square to z. The shapes are thus
    // turned and shifted, and an export that lost their placement would miss the box.
    const PK_AXIS2_sf_t basis{{{0.001, 0.002, 0.003}}, {{0, 0, 1}}, {{0.6, 0.8, 0}}};
    PK_BODY_t block = PK_ENTITY_null, cylinder = PK_ENTITY_null;
    ASSERT_EQ(PK_BODY_create_solid_block(0.01, 0.02, 0.03, &basis, &block), PK_ERROR_no_errors);
    ASSERT_EQ(PK_BODY_create_solid_cyl(0.005, 0.01, &basis, &cylinder), PK_ERROR_no_errors);
    // The plate is one face with three loops and an area of 0.01 - 2 pi 0.01^2 = 0.00937 m2, so a
    // lost hole exceeds the area tolerance.
    const std::pair<const char*, PK_BODY_t> built[] = {
        {"block", block},
        {"cylinder", cylinder},
        {"plate_with_two_holes", PlateWithHoles({{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}}, {{0, 0, 0.1, 0.1}},
                                                {{0.03, 0.05, 0.01}, {0.07, 0.05, 0.01}})},
        {"drilled_block", DrilledBlock(0.04, 0.03, 0.02, 0.006)},
        {"two_colour_block", TwoColourBlock(basis)},
    };
    fs::create_directories(work_ / "modeller");
    for (const auto& [name, body] : built) {
        ASSERT_NE(body, PK_ENTITY_null) << name;
        sources.push_back(work_ / "modeller" / (std::string(name) + ".xmt_txt"));
        PK_PART_transmit_o_t options;
        ASSERT_EQ(PK_PART_transmit(1, &body, sources.back().string().c_str(), &options), PK_ERROR_no_errors);
    }
    // Corpus files whose import agrees with Open CASCADE's, and why a box is not compared.
    const std::pair<const char*, const char*> files[] = {
        {"gmsh_cube1000.igs", nullptr},
        {"sw2005_cube.IGS", nullptr},
        {"sw2006_torus_std.IGS", nullptr},
        {"ext_example_ideas5.igs", nullptr},
        {"sw2018_hollowvase.igs", nullptr},
        {"ext_GB-Fin_sw2015.IGS", nullptr},
        {"occt_PRO19800.igs",
         "the half cone's face has the whole top circle as an edge, so its parameter box spans a whole turn, "
         "and our box, measured over that, reaches 8 mm further in x than any point of the half cone; Open "
         "CASCADE's read of the export gives the half cone's own"},
    };
    // One entry for each source so far, all null because the built shapes have their boxes
    // compared. From here both lists grow together, so an index fits both.
    std::vector<const char*> boxNotCompared(sources.size(), nullptr);
    for (const auto& [file, reason] : files) {
        const fs::path out = work_ / fs::path(file).stem();
        const std::string log = ImportThroughCaller(CorpusDir() / file, work_ / "tmp", out);
        // Without this file there is nothing to export, so the test stops and shows the caller's
        // log.
        ASSERT_TRUE(fs::exists(out / "iges_import_1.xmt_txt")) << log;
        sources.push_back(out / "iges_import_1.xmt_txt");
        boxNotCompared.push_back(reason);
    }
    // All trips start before the first result is awaited. async copies the paths for each task,
    // and these futures wait for their task when destroyed, so leaving the test early does not
    // leave a trip running.
    std::vector<std::future<FaceRoundTrip>> trips;
    for (const fs::path& source : sources)
        trips.push_back(std::async(std::launch::async, ExportFacesAndReadBack, source, work_));
    for (std::size_t i = 0; i < sources.size(); ++i) {
        SCOPED_TRACE(sources[i].string());
        const FaceRoundTrip r = trips[i].get();
        const Received ours = Receive(sources[i]);
        // Two empty results would agree with each other, so an empty source is ruled out first.
        ASSERT_GT(ours.faces, 0);
        ASSERT_TRUE(fs::exists(r.iges)) << r.log;
        EXPECT_EQ(r.fails, 0) << r.iges;
        ASSERT_TRUE(r.theirs.done);
        std::printf("%s: %d faces, area %.9g; Open CASCADE's read %d faces, area %.9g\n",
                    sources[i].string().c_str(), ours.faces, ours.area, r.theirs.faces, r.theirs.area);
        EXPECT_EQ(r.theirs.faces, ours.faces);
        EXPECT_NEAR(r.theirs.area, ours.area, 1e-3 * ours.area);
        ASSERT_FALSE(r.theirs.box.empty);
        // The limit is 1e-4 m, a tenth of a millimetre. A reason in boxNotCompared ends the loop
        // before its first round.
        for (int c = 0; c < 6 && !boxNotCompared[i]; ++c)
            EXPECT_NEAR(r.theirs.box.c[c], ours.box.c[c], 1e-3 * 0.1) << "box coordinate " << c;
        SCOPED_TRACE("read back by zriges");
        // The second reading goes through our own import. Faces and area are compared with the
        // source's; the box is not.
        const Received again = Receive(r.back / "iges_import_1.xmt_txt");
        EXPECT_EQ(again.faces, ours.faces);
        EXPECT_NEAR(again.area, ours.area, 1e-3 * ours.area);
    }
}

} // namespace
} // namespace iges
