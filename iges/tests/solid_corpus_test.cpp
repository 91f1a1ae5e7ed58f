// The solid and subfigure files of the corpus imported by zriges through its caller and received in
// a fresh modeller session: one part per 186 or per 408, and the same solids, face count, area,
// volume and box as Open CASCADE's IGES reader builds for them. Solids written again as B-rep
// objects: Open CASCADE's reader takes the file without a fail message and finds the same solids,
// and so does zriges reading it back.
#include "corpus_files.h"
#include "entities/all.h"
#include "entity.h"
#include "export/brep_export.h"
#include "iges_reader.h"
#include "iges_writer.h"
#include "import/import_state.h"
#include "parasolid_session.h"
#include "test_solids.h"
#include "translator_runs.h"

#include <modeller/pk.h>
#include <modeller/pk_mass.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <future>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace iges::testing {
namespace {

namespace fs = std::filesystem;

// Files with solids or subfigure instances at the top level.
bool IsSolidFile(const fs::path& file) {
    // A single top-level 186 or 408 is enough, so the scan ends at the first match. Entities that
    // are not at the top level do not select a file.
    for (const auto& [de, e] : DirectoryEntries(file))
        if (IsTopLevel(e) && (e.type == 186 || e.type == 408))
            return true;
    return false;
}

// Files that Open CASCADE's reader builds otherwise, with what still compares and why.
struct SolidDifference {
    std::string file;
    bool parts;  // one part per solid or instance
    bool counts; // solids and faces compare
    bool size;   // area, volume and box compare
    std::string reason;
};
// A file that is not listed gets every comparison; each false switches off one of them for the
// file whose whole name, extension included, is equal. Even with all three false, the probe must
// still finish and the import's output is still measured and printed.
const std::vector<SolidDifference> kSolidDifferences = {
    {"acad2015_dam_part.iges", false, false, false,
     "its subfigure definitions hold only curves, which instances do not convert: no part is made"},
    {"sw2016_fuse_holder_asm.igs", true, false, false,
     "its instances hold 236 trimmed surfaces (144), one face each for Open CASCADE's reader, which give "
     "242 faces here with half as much area again: the trimmed-surface import keeps more than the trimmed "
     "face of some of them"},
};

// Sums over all bodies of one side of a comparison, filled either from modeller bodies (Add) or
// from the probe's output (OcctSolids), so that both sides compare field by field. Only
// ReceiveImport counts parts; from the other sources it stays 0.
struct Shapes {
    int parts = 0;
    int solids = 0;
    int faces = 0;
    double area = 0;
    double volume = 0;
    Box box;
};

// Meant for solids, where the amount is the volume. The periphery has to be taken from the call
// but is dropped, since Add gets the area from a call that serves sheets as well.
double MassOf(PK_BODY_t body) {
    double amount = 0, periphery = 0;
    PK_TOPOL_eval_mass_props_o_t options;
    PK_TOPOL_eval_mass_props(1, &body, 0.99, &options, &amount, &periphery);
    return amount;
}

// Adds one body to the running sums. A solid adds to every sum except parts, a sheet adds faces,
// area and box but no solid and no volume, and a body without faces adds nothing.
void Add(Shapes& s, PK_BODY_t body) {
    int n = 0;
    PK_FACE_t* faces = nullptr;
    PK_BODY_ask_faces(body, &n, &faces);
    // Only the count is wanted, so the array the modeller allocated goes back at once.
    PK_MEMORY_free(faces);
    if (n == 0)
        return; // curves
    s.faces += n;
    double area = 0;
    if (PK_TOPOL_eval_area(1, &body, &area) == PK_ERROR_no_errors)
        s.area += area;
    // For a sheet the mass-property amount would be an area, so it must not reach the volume sum.
    if (IsOfType(body, PK_BODY_type_solid_c)) {
        ++s.solids;
        s.volume += MassOf(body);
    }
    PK_BOX_t box;
    if (PK_TOPOL_find_box(body, &box) == PK_ERROR_no_errors)
        s.box.Add(box.coord);
}

// Every part file of an import, received and measured; parts are those with faces.
Shapes ReceiveImport(const fs::path& outDir) {
    // Files are taken by number from 1 until one is absent. An import that wrote nothing gives all
    // zeros and an empty box, which the callers' comparisons then report.
    Shapes s;
    for (int i = 1; fs::exists(outDir / ("iges_import_" + std::to_string(i) + ".xmt_txt")); ++i) {
        // A file counts as one part when its bodies raised the face total, however many bodies it
        // holds: three solids in one file are one part, and a file of curves alone is none.
        const int before = s.faces;
        for (PK_BODY_t body : ReceiveParts(outDir / ("iges_import_" + std::to_string(i) + ".xmt_txt")))
            Add(s, body);
        s.parts += s.faces > before ? 1 : 0;
    }
    return s;
}

// Sums what the probe reports over the file's roots. The caller has to check done before it
// compares anything, because the sums may be partial when the probe did not finish.
Shapes OcctSolids(const fs::path& file, bool& done) {
    Shapes s;
    done = ProbeRoots(file, "--solids", [&](int32_t, std::istringstream& fields) {
        int solids = 0, faces = 0;
        double area = 0, volume = 0;
        // The reads must keep the order in which the probe prints the fields; the box comes last
        // and may be absent, in which case the root adds only its numbers.
        fields >> solids >> faces >> area >> volume;
        s.solids += solids;
        s.faces += faces;
        s.area += area;
        s.volume += volume;
        if (const auto box = BoxField(fields))
            s.box.Add(box->data());
    });
    return s;
}

// The file's resolution in metres, 0 when it cannot be read.
double Resolution(const fs::path& file) {
    // Reads through the global section and entity store shared by the whole process, so it is
    // called from the test's own loop and not from the std::async tasks. The store is emptied
    // afterwards whether or not the read worked.
    double resolution = 0;
    if (ReadGlobalSection(file.string()) != 0)
        resolution = GetGlobalSection().minResolution * UnitScaleForCode(GetUnitsCode());
    DeleteAllEntities(GetEntityCount());
    return resolution;
}

// Area and volume may differ by 0.1% of their reader's value, while the box has an absolute limit
// in metres. When their volume is 0, as for sheets alone, the limit is 0 too and ours must be
// exactly 0.
void ExpectSameSize(const Shapes& ours, const Shapes& theirs, double within) {
    EXPECT_NEAR(ours.area, theirs.area, 1e-3 * theirs.area);
    EXPECT_NEAR(ours.volume, theirs.volume, 1e-3 * theirs.volume);
    // An ASSERT here leaves only this function; the calling test goes on with its next step.
    ASSERT_FALSE(ours.box.empty);
    ASSERT_FALSE(theirs.box.empty);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(ours.box.c[i], theirs.box.c[i], within) << "box coordinate " << i;
}

int TopLevelOfType(const fs::path& file, int type) {
    int n = 0;
    for (const auto& [de, e] : DirectoryEntries(file))
        n += IsTopLevel(e) && e.type == type ? 1 : 0;
    return n;
}

class SolidCorpus : public TranslatorRuns {
protected:
    SolidCorpus() : TranslatorRuns("solids") {}
};

// What one task hands back to the test. Our own bodies are not measured in it: the test's loop
// does that from the out directory, so the PK calls of these tests stay on the test's thread.
struct Import {
    fs::path out;
    std::string log;
    Shapes theirs;
    bool done = false;
};

// Runs in a task beside others, so the temporary and output directories carry the file's stem to
// keep the runs apart. That holds as long as no two selected files share a stem.
Import ImportAndProbe(const fs::path& file, const fs::path& work) {
    Import r;
    const fs::path tmp = work / ("tmp-" + file.stem().string());
    fs::create_directories(tmp);
    r.out = work / file.stem();
    r.log = ImportThroughCaller(file, tmp, r.out);
    r.theirs = OcctSolids(file, r.done);
    return r;
}

TEST_F(SolidCorpus, CorpusSolidsAgreeWithOpenCascadesReader) {
    std::vector<fs::path> files;
    std::vector<std::future<Import>> imports;
    for (const fs::path& file : IgesFiles(CorpusDir()))
        if (IsSolidFile(file)) {
            files.push_back(file);
            // The async policy starts every file at once; a deferred task would only run when the
            // loop below asks for it, one after another.
            imports.push_back(std::async(std::launch::async, ImportAndProbe, file, work_));
        }
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string name = files[i].filename().string();
        SCOPED_TRACE(name);
        // Results are taken in file order, whichever task ends first, and get may be called only
        // once per future.
        const Import r = imports[i].get();
        const SolidDifference* known = nullptr;
        for (const SolidDifference& k : kSolidDifferences)
            if (k.file == name)
                known = &k;
        // A probe that did not finish ends the whole test, not just this file. The futures left
        // over wait for their tasks when they are destroyed.
        ASSERT_TRUE(r.done);
        const Shapes ours = ReceiveImport(r.out);
        std::printf("%s: ours %d parts, %d solids, %d faces, area %.9g, volume %.9g; Open CASCADE's %d "
                    "solids, %d faces, area %.9g, volume %.9g\n",
                    name.c_str(), ours.parts, ours.solids, ours.faces, ours.area, ours.volume,
                    r.theirs.solids, r.theirs.faces, r.theirs.area, r.theirs.volume);
        // One part per solid, or per instance of a subfigure.
        const int solids = TopLevelOfType(files[i], 186), instances = TopLevelOfType(files[i], 408);
        // When the file has any top-level instance, the instances alone set the expected count;
        // otherwise the solids do. No instance and two solids ask for two parts.
        if (!known || known->parts)
            EXPECT_EQ(ours.parts, instances > 0 ? instances : solids) << r.log;
        if (!known || known->counts) {
            EXPECT_EQ(ours.solids, r.theirs.solids);
            EXPECT_EQ(ours.faces, r.theirs.faces);
        }
        // The box may differ by the file's own resolution plus a fixed 2e-7 m: a resolution of
        // 1e-6 m allows 1.2e-6 m. The fixed share also keeps the limit above zero when the
        // resolution comes back as 0.
        if (!known || known->size)
            ExpectSameSize(ours, r.theirs, Resolution(files[i]) + 2e-7);
    }
    // Without this an empty or misplaced corpus would pass, since the loop would have nothing to
    // compare.
    EXPECT_FALSE(files.empty()) << "no solid files in " << CorpusDir();
}

Shapes ReceiveFile(const fs::path& xmt) {
    Shapes s;
    for (PK_BODY_t body : ReceiveParts(xmt))
        Add(s, body);
    return s;
}

// A transmit file of bodies written as B-rep objects, read by Open CASCADE's reader and imported back.
struct RoundTrip {
    std::string log;
    fs::path iges, back;
    // Starts at -1 so that a count never taken cannot pass for zero fails.
    int fails = -1;
    bool done = false;
    Shapes theirs;
};

// Export first, then both reads of the file it wrote: the fail count and the solids from Open
// CASCADE's reader, and the import by zriges. Nothing is checked here; the test's loop does that.
RoundTrip ExportAndReadBack(const fs::path& bodies, const fs::path& work) {
    RoundTrip r;
    // Imports all number their files from 1, so the directory's name goes into the stem:
    // aocx_result_export_multi/iges_import_2.xmt_txt becomes
    // aocx_result_export_multi-iges_import_2. Without it parallel trips would write over each
    // other.
    const std::string stem = bodies.parent_path().filename().string() + "-" + bodies.stem().string();
    const fs::path tmp = work / ("tmp-" + stem);
    fs::create_directories(tmp);
    r.iges = work / (stem + ".igs");
    r.log = ExportThroughCaller(bodies, tmp, r.iges, 2, "--brep");
    r.fails = OcctFails(r.iges);
    r.theirs = OcctSolids(r.iges, r.done);
    r.back = work / (stem + "-back");
    // Appended, so that the log holds the export's messages followed by the import's.
    r.log += ImportThroughCaller(r.iges, tmp, r.back);
    return r;
}

// The second argument is the reference: the allowed differences are shares of its area and volume,
// so the original bodies go there. Boxes and parts are not compared.
void ExpectSameSolids(const Shapes& a, const Shapes& b, double within = 1e-3) {
    EXPECT_EQ(a.solids, b.solids);
    EXPECT_EQ(a.faces, b.faces);
    EXPECT_NEAR(a.area, b.area, within * b.area);
    EXPECT_NEAR(a.volume, b.volume, within * b.volume);
}

// Exports whose area and volume Open CASCADE's reader finds only within a wider share, and why.
struct ExportDifference {
    std::string source; // the end of the transmit file's path
    double within;
    std::string reason;
};
// Matched against the end of the path, directory included, because the file name alone would also
// fit other imports. The wider share applies only to Open CASCADE's read; the read back by zriges
// keeps 1e-3 for these files too.
const std::vector<ExportDifference> kExportDifferences = {
    {"modeller/cylinder.xmt_txt", 1e-2,
     "the side face lies on a closed rational B-surface bounded through its seam, and no parameter-space "
     "curves are written: Open CASCADE's reader projects the edges onto it and finds the area 0.2% and "
     "the volume 0.9% larger; zriges reads the file back within 1e-3"},
    {"aocx_result_export_multi/iges_import_2.xmt_txt", 1e-2,
     "a sphere: its face on a closed rational B-surface bounded through its seam and poles, and Open "
     "CASCADE's reader finds its area 0.25% larger; zriges reads the file back within 1e-3"},
};

TEST_F(SolidCorpus, BrepExportsReadBackByOpenCascadeAndByZriges) {
    // Modeller-built solids, and the solids the corpus files import to.
    std::vector<fs::path> sources;
    PK_BODY_t block = PK_ENTITY_null, cylinder = PK_ENTITY_null;
    // The reference direction has unit length (0.36 + 0.64 = 1) and is square to z. It turns the
    // block's side faces away from the x and y axes, so the exported planes are not all
    // axis-aligned.
    const PK_AXIS2_sf_t basis{{{0.001, 0.002, 0.003}}, {{0, 0, 1}}, {{0.6, 0.8, 0}}};
    ASSERT_EQ(PK_BODY_create_solid_block(0.01, 0.02, 0.03, &basis, &block), PK_ERROR_no_errors);
    ASSERT_EQ(PK_BODY_create_solid_cyl(0.005, 0.01, &basis, &cylinder), PK_ERROR_no_errors);
    const std::pair<const char*, PK_BODY_t> built[] = {
        {"block", block}, {"cylinder", cylinder}, {"drilled_block", DrilledBlock(0.04, 0.03, 0.02, 0.006)}};
    fs::create_directories(work_ / "modeller");
    for (const auto& [name, body] : built) {
        ASSERT_NE(body, PK_ENTITY_null) << name;
        // The directory name is part of the key in kExportDifferences and of the trip's stem, so
        // renaming it affects both.
        sources.push_back(work_ / "modeller" / (std::string(name) + ".xmt_txt"));
        PK_PART_transmit_o_t options;
        ASSERT_EQ(PK_PART_transmit(1, &body, sources.back().string().c_str(), &options), PK_ERROR_no_errors);
    }
    // The trimmed surfaces of ext_example_ideas5 sew into one solid of 22 faces: one 186.
    const std::pair<const char*, bool> files[] = {
        {"occtjs_Cube_10x10.igs", false},         {"occt_OCC8842_cylinder_Ideas.igs", false},
        {"aocx_result_export_multi.iges", false}, {"poseidon_Pump_Syringe_Brace.iges", false},
        {"occt_bug22869_Spring.igs", false},      {"ext_example_ideas5.igs", true}};
    // These imports run one after another, which is why they can share one temporary directory.
    // They must be done before the trips start, since their output files are the trips' sources.
    for (const auto& [file, sew] : files) {
        const fs::path out = work_ / fs::path(file).stem();
        const std::string log = ImportThroughCaller(CorpusDir() / file, work_ / "tmp", out, sew);
        for (int i = 1; fs::exists(out / ("iges_import_" + std::to_string(i) + ".xmt_txt")); ++i)
            sources.push_back(out / ("iges_import_" + std::to_string(i) + ".xmt_txt"));
        // Every corpus file has to yield at least one source; otherwise it would silently drop out
        // of the test.
        ASSERT_TRUE(fs::exists(out / "iges_import_1.xmt_txt")) << log;
    }
    std::vector<std::future<RoundTrip>> trips;
    for (const fs::path& source : sources)
        trips.push_back(std::async(std::launch::async, ExportAndReadBack, source, work_));
    for (std::size_t i = 0; i < sources.size(); ++i) {
        SCOPED_TRACE(sources[i].string());
        const RoundTrip r = trips[i].get();
        const Shapes ours = ReceiveFile(sources[i]);
        // Two empty shapes would agree in every comparison below, so the source must really hold a
        // solid.
        ASSERT_GT(ours.solids, 0);
        ASSERT_TRUE(fs::exists(r.iges)) << r.log;
        EXPECT_EQ(r.fails, 0) << r.iges;
        ASSERT_TRUE(r.done);
        {
            // The block ends this trace before the next begins, so a failure names only the read
            // it belongs to.
            SCOPED_TRACE("Open CASCADE's read");
            double within = 1e-3;
            for (const ExportDifference& k : kExportDifferences)
                if (sources[i].string().ends_with(k.source))
                    within = k.within;
            ExpectSameSolids(r.theirs, ours, within);
        }
        SCOPED_TRACE("read back by zriges");
        ExpectSameSolids(ReceiveImport(r.back), ours);
    }
}

// A file of one instance of a definition holding a cube of side 10 mm (written by the B-rep export),
// placed by the instance's scale and translation (in millimetres) and its matrix.
void WriteInstanceFile(const fs::path& file, double scale, const std::array<double, 12>& matrix) {
    DeleteAllEntities(GetEntityCount());
    EnsureEntityStore();
    // The modeller works in metres and the file in millimetres, so the cube's 0.01 is written as
    // 10.
    UnitScale = 1000;
    PK_BODY_t cube = PK_ENTITY_null;
    const PK_AXIS2_sf_t at{{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}};
    ASSERT_EQ(PK_BODY_create_solid_block(0.01, 0.01, 0.01, &at, &cube), PK_ERROR_no_errors);
    // Taken before the export, because it is the number the next entity created will get; the
    // definition's member list refers to the solid by it.
    const int32_t solid = GetEntityCount() + 1;
    ASSERT_EQ(ExportSolidBrep(cube, 0, 1, 0), "");
    GetEntity(solid)->subordinateSwitch = 1; // a member of the definition only
    auto& definition = static_cast<cIGES308&>(*GetEntity(CreateEntityByType(308)));
    definition.NAME = "Cube";
    AppendToAggr(definition.entities, aggr_code::kInt, solid);
    auto& m = static_cast<cIGES124&>(*GetEntity(CreateEntityByType(124)));
    // Row by row, with each row's translation as its fourth value: matrix[3], matrix[7] and
    // matrix[11] go to T1, T2 and T3.
    double* fields[12] = {&m.R11, &m.R12, &m.R13, &m.T1,  &m.R21, &m.R22,
                          &m.R23, &m.T2,  &m.R31, &m.R32, &m.R33, &m.T3};
    for (int i = 0; i < 12; ++i)
        *fields[i] = matrix[i];
    auto& instance = static_cast<cIGES408&>(*GetEntity(CreateEntityByType(408)));
    instance.DE = definition.deNumber;
    // With scale 2 and a unit matrix the cube covers x 10 to 30, y -20 to 0 and z 30 to 50 mm.
    instance.X = 10, instance.Y = -20, instance.Z = 30, instance.S = scale;
    instance.transformMatrix = m.deNumber;
    IgesFileContents contents;
    // The IGES units flag for millimetres; it has to agree with the UnitScale set above.
    contents.unitsCode = 2;
    std::string error;
    EXPECT_TRUE(WriteIgesFile(file.string(), contents, error)) << error;
    DeleteAllEntities(GetEntityCount());
    UnitScale = 1;
}

// Where zriges puts an instance is where Open CASCADE's reader does.
TEST_F(SolidCorpus, ARotatedInstanceIsPlacedAsOpenCascadePlacesIt) {
    const double a = 30 * std::numbers::pi / 180, b = 40 * std::numbers::pi / 180;
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    struct Case {
        const char* name;
        double scale;
        std::array<double, 12> matrix; // rows of R and T
    };
    // The quarter turn takes (x, y, z) to (5 - y, 10 + x, 15 + z). The cube, first moved to x
    // 10..20, y -20..-10, z 30..40, therefore ends at x 15..25, y 20..30, z 45..55 mm. Applying
    // the move after the matrix would end elsewhere.
    const Case cases[] = {
        {"scaled", 2, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}},
        {"a quarter turn about z", 1, {0, -1, 0, 5, 1, 0, 0, 10, 0, 0, 1, 15}},
        // Rz(30 degrees) Rx(40 degrees), and a translation.
        {"rotated", 1, {ca, -sa * cb, sa * sb, 5, sa, ca * cb, -ca * sb, 10, 0, sb, cb, 15}},
        {"rotated and scaled", 2, {ca, -sa * cb, sa * sb, 5, sa, ca * cb, -ca * sb, 10, 0, sb, cb, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = work_ / (std::string(c.name) + ".igs");
        WriteInstanceFile(file, c.scale, c.matrix);
        const fs::path out = work_ / file.stem();
        const std::string log = ImportThroughCaller(file, work_ / "tmp", out);
        const Shapes ours = ReceiveImport(out);
        bool done = false;
        const Shapes theirs = OcctSolids(file, done);
        ASSERT_TRUE(done);
        EXPECT_EQ(ours.parts, 1) << log;
        EXPECT_EQ(ours.solids, 1);
        EXPECT_EQ(theirs.solids, 1);
        // Turning and moving leave the volume alone, so the scale fixes it: scale 2 gives a side
        // of 0.02 m and 8e-6 cubic metres.
        const double side = 0.01 * c.scale;
        EXPECT_NEAR(ours.volume, side * side * side, 1e-9 * side * side * side);
        // Volume and area cannot show a wrong placement; the box comparison, within 1e-6 m, is
        // what does.
        ExpectSameSize(ours, theirs, 1e-6);
    }
}

} // namespace
} // namespace iges::testing
