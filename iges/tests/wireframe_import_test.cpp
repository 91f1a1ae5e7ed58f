// The wireframe files of the corpus imported by zriges through its caller, received in a fresh
// modeller session: one wire body per top-level curve in metres with the file's colours, and the
// same total length and box as Open CASCADE's IGES reader builds for the same curves. Those bodies,
// and the edges of modeller-built solids, exported again: Open CASCADE's reader takes the file
// without a fail message and finds the same length and box, and so does zriges reading it back.
#include "corpus_files.h"
#include "entity.h"
#include "iges_reader.h"
#include "import/colour_and_parts.h"
#include "import/import_state.h"
#include "import/import_type_table.h"
#include "parasolid_session.h"

#include <modeller/pk.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace iges {
namespace {

namespace fs = std::filesystem;

// Top-level entities of a file that have a curve conversion Open CASCADE's reader makes and ours
// does not, each with the reason.
struct KnownDifference {
    std::string file;
    int32_t de;
    std::string reason;
};
const std::vector<KnownDifference> kKnownDifferences = {
    {"igesio_sample_curves.igs", 31,
     "a conic arc (104) at the top level makes no body: conics are converted only within composites, "
     "surfaces and solids"},
};

fs::path CorpusDir() {
    const char* dir = std::getenv("IGES_CORPUS_DIR");
    return dir && *dir ? fs::path(dir) : fs::path(IGES_CORPUS_DEFAULT);
}

struct Box {
    std::array<double, 6> c{1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
    bool empty = true;
    void Add(const double* other) {
        for (int i = 0; i < 3; ++i) {
            c[i] = std::min(c[i], other[i]);
            c[i + 3] = std::max(c[i + 3], other[i + 3]);
        }
        empty = false;
    }
};

// What our reader finds in a wireframe file: the colours of its top-level curves, and its
// resolution.
struct FileFacts {
    std::map<int32_t, std::optional<Rgb>> curveColours;
    double resolution = 0; // metres
};

FileFacts ReadFacts(const fs::path& file) {
    FileFacts facts;
    const std::map<int, testing::DirectoryEntry> entries = testing::DirectoryEntries(file);
    if (ReadGlobalSection(file.string()) == 0 || ReadIgesFile(file.string()) == 0)
        return facts;
    facts.resolution = GetGlobalSection().minResolution * UnitScaleForCode(GetUnitsCode());
    for (const auto& [de, entry] : entries) {
        cIGES000* e = GetEntity(de);
        if (e && testing::IsTopLevel(entry) && ImportHandlerOf(entry.type) == ImportHandler::CurveToWire)
            facts.curveColours[de] = EntityColour(*e);
    }
    DeleteAllEntities(GetEntityCount());
    return facts;
}

std::string Run(const std::string& command) {
    std::string output;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, n);
        if (::pclose(pipe) != 0)
            output += "\nexit status not 0";
    }
    return output;
}

// Runs the import through the caller script; the result files land in outDir.
std::string ImportThroughCaller(const fs::path& file, const fs::path& tmp, const fs::path& outDir) {
    return Run("TMPDIR='" + tmp.string() + "' python3 '" ZRIGES_CALLER "' --zriges '" ZRIGES "' import '" +
               file.string() + "' '" + outDir.string() + "' 2>&1");
}

std::string ExportThroughCaller(const fs::path& bodies, const fs::path& tmp, const fs::path& iges, int units,
                                bool edgesOnly = false) {
    return Run("TMPDIR='" + tmp.string() + "' python3 '" ZRIGES_CALLER "' --zriges '" ZRIGES "' export " +
               (edgesOnly ? "--edges-only '" : "'") + bodies.string() + "' '" + iges.string() + "' " +
               std::to_string(units) + " 2>&1");
}

struct Received {
    int bodies = 0;
    int nonWire = 0;
    double length = 0;
    Box box;
    std::multiset<std::vector<double>> colours; // one per body: its edges' colour, empty for none
    bool edgesAgree = true;                     // every edge of a body has the body's colour
};

std::vector<double> EdgeColour(PK_EDGE_t edge, PK_ATTDEF_t colour) {
    int n = 0;
    PK_ATTRIB_t* attribs = nullptr;
    std::vector<double> rgb;
    if (PK_ENTITY_ask_attribs(edge, colour, &n, &attribs) == PK_ERROR_no_errors && n == 1) {
        int count = 0;
        double* values = nullptr;
        if (PK_ATTRIB_ask_doubles(attribs[0], 0, &count, &values) == PK_ERROR_no_errors)
            rgb.assign(values, values + count);
        PK_MEMORY_free(values);
    }
    PK_MEMORY_free(attribs);
    return rgb;
}

// Receives the curve part in the session and measures it.
Received Receive(const fs::path& xmt) {
    Received r;
    PK_PART_receive_o_t options;
    int n = 0;
    PK_PART_t* parts = nullptr;
    if (PK_PART_receive(xmt.string().c_str(), &options, &n, &parts) != PK_ERROR_no_errors)
        return r;
    PK_ATTDEF_t colour = PK_ENTITY_null;
    PK_ATTDEF_find(PK_ATTDEF_colour_name, &colour);
    r.bodies = n;
    for (int b = 0; b < n; ++b) {
        PK_BODY_type_t type = 0;
        PK_BODY_ask_type(parts[b], &type);
        r.nonWire += type == PK_BODY_type_wire_c ? 0 : 1;
        PK_BOX_t box;
        if (PK_TOPOL_find_box(parts[b], &box) == PK_ERROR_no_errors)
            r.box.Add(box.coord);
        int nEdges = 0;
        PK_EDGE_t* edges = nullptr;
        PK_BODY_ask_edges(parts[b], &nEdges, &edges);
        std::vector<double> bodyColour = nEdges > 0 ? EdgeColour(edges[0], colour) : std::vector<double>{};
        for (int e = 0; e < nEdges; ++e) {
            PK_INTERVAL_t interval;
            PK_CURVE_t curve = PK_ENTITY_null;
            double length = 0;
            if (PK_EDGE_find_interval(edges[e], &interval) == PK_ERROR_no_errors &&
                PK_EDGE_ask_curve(edges[e], &curve) == PK_ERROR_no_errors &&
                PK_CURVE_find_length(curve, interval, &length) == PK_ERROR_no_errors)
                r.length += length;
            r.edgesAgree = r.edgesAgree && EdgeColour(edges[e], colour) == bodyColour;
        }
        PK_MEMORY_free(edges);
        r.colours.insert(bodyColour);
    }
    PK_MEMORY_free(parts);
    return r;
}

struct Theirs {
    bool done = false;
    std::map<int32_t, double> lengths; // by root DE
    std::map<int32_t, std::array<double, 6>> boxes;
};

Theirs OcctCurves(const fs::path& file) {
    Theirs t;
    std::istringstream lines(Run("'" OCCT_IGES_PROBE "' --curves '" + file.string() + "' 2>/dev/null"));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key == "status")
            t.done = line == "status done";
        if (key != "root")
            continue;
        int32_t de = 0, type = 0;
        double length = 0;
        fields >> de >> type >> length;
        t.lengths[de] = length;
        std::array<double, 6> box;
        if (fields >> box[0] >> box[1] >> box[2] >> box[3] >> box[4] >> box[5])
            t.boxes[de] = box;
    }
    return t;
}

// The fail messages Open CASCADE's reader gives for the file, or -1 when it cannot read it.
int OcctFails(const fs::path& file) {
    std::istringstream lines(Run("'" OCCT_IGES_PROBE "' '" + file.string() + "' 2>/dev/null"));
    std::string line;
    int fails = -1;
    while (std::getline(lines, line))
        if (line.rfind("fails ", 0) == 0)
            fails = std::atoi(line.c_str() + 6);
    return fails;
}

struct Measure {
    double length = 0;
    Box box;
};

Measure Total(const Theirs& theirs) {
    Measure m;
    for (const auto& [de, l] : theirs.lengths)
        m.length += l;
    for (const auto& [de, b] : theirs.boxes)
        m.box.Add(b.data());
    return m;
}

void ExpectSameShape(double length, const Box& box, double otherLength, const Box& otherBox, double within) {
    EXPECT_NEAR(length, otherLength, 1e-6 * otherLength) << length << " against " << otherLength;
    ASSERT_FALSE(box.empty);
    ASSERT_FALSE(otherBox.empty);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(box.c[i], otherBox.c[i], within) << "box coordinate " << i;
}

class WireframeImport : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder per test: ctest runs them side by side.
        work_ = fs::path(IGES_TEST_WORK_DIR) / "wireframe" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(work_);
        fs::create_directories(work_ / "tmp");
        StartParasolidSession();
    }
    void TearDown() override { PK_SESSION_stop(); }
    fs::path work_;
};

TEST_F(WireframeImport, CorpusCurvesAgreeWithOpenCascadesReader) {
    int judged = 0;
    for (const fs::path& file : testing::IgesFiles(CorpusDir())) {
        if (!testing::IsWireframeFile(file))
            continue;
        const FileFacts facts = ReadFacts(file);
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        ++judged;
        std::set<int32_t> skipped;
        for (const KnownDifference& k : kKnownDifferences)
            if (k.file == name)
                skipped.insert(k.de);

        const fs::path out = work_ / file.stem();
        const std::string log = ImportThroughCaller(file, work_ / "tmp", out);
        ASSERT_TRUE(fs::exists(out / "iges_import_curve.xmt_txt")) << log;
        // Curves only: no further parts.
        EXPECT_FALSE(fs::exists(out / "iges_import_1.xmt_txt"));
        const Received ours = Receive(out / "iges_import_curve.xmt_txt");

        // One wire body per top-level curve entity, with that entity's colour on every edge.
        std::multiset<std::vector<double>> colours;
        for (const auto& [de, rgb] : facts.curveColours)
            if (!skipped.count(de))
                colours.insert(rgb ? std::vector<double>(rgb->begin(), rgb->end()) : std::vector<double>{});
        EXPECT_EQ(ours.bodies, static_cast<int>(colours.size()));
        EXPECT_EQ(ours.nonWire, 0);
        EXPECT_EQ(ours.colours, colours);
        EXPECT_TRUE(ours.edgesAgree);

        const Theirs theirs = OcctCurves(file);
        ASSERT_TRUE(theirs.done);
        double length = 0;
        Box box;
        for (const auto& [de, l] : theirs.lengths) {
            if (skipped.count(de))
                continue;
            length += l;
            if (theirs.boxes.count(de))
                box.Add(theirs.boxes.at(de).data());
        }
        EXPECT_NEAR(ours.length, length, 1e-6 * length)
            << "ours " << ours.length << ", Open CASCADE's " << length;
        ASSERT_FALSE(ours.box.empty);
        // Boxes round B-curves come out widened by Open CASCADE's precision, 1e-7 m.
        const double within = facts.resolution + 2e-7;
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(ours.box.c[i], box.c[i], within) << "box coordinate " << i;
    }
    EXPECT_GT(judged, 0) << "no wireframe files in " << CorpusDir();
    std::printf("%d wireframe files judged\n", judged);
}

// Lengths are written in a millionth of the file's unit at least; Open CASCADE widens boxes round
// B-curves by its precision, 1e-7 m.
double ExportTolerance(int units) {
    const std::map<int, double> metresPerUnit = {{1, 0.0254}, {2, 0.001}};
    return 1e-6 * metresPerUnit.at(units) + 2e-7;
}

// The translator's and the probe's runs of one file: each file in a temporary folder of its own, so
// that the files run side by side.
struct RoundTrip {
    fs::path bodies;
    std::string log;
    std::map<int, fs::path> iges, back; // by units code
    std::map<int, int> fails;
    std::map<int, Theirs> theirs;
};

RoundTrip ExportAndReadBack(const fs::path& file, const fs::path& work) {
    RoundTrip r;
    const fs::path tmp = work / ("tmp-" + file.stem().string());
    fs::create_directories(tmp);
    const fs::path out = work / file.stem();
    r.log = ImportThroughCaller(file, tmp, out);
    r.bodies = out / "iges_import_curve.xmt_txt";
    for (const int units : {2, 1}) {
        const std::string tail = "-" + std::to_string(units);
        r.iges[units] = work / (file.stem().string() + tail + ".igs");
        r.log += ExportThroughCaller(r.bodies, tmp, r.iges[units], units);
        r.fails[units] = OcctFails(r.iges[units]);
        r.theirs[units] = OcctCurves(r.iges[units]);
        r.back[units] = work / (file.stem().string() + "-back" + tail);
        r.log += ImportThroughCaller(r.iges[units], tmp, r.back[units]);
    }
    return r;
}

TEST_F(WireframeImport, ExportedWireBodiesReadBackByOpenCascadeAndByZriges) {
    std::vector<fs::path> files;
    std::vector<std::future<RoundTrip>> trips;
    for (const fs::path& file : testing::IgesFiles(CorpusDir()))
        if (testing::IsWireframeFile(file)) {
            files.push_back(file);
            trips.push_back(std::async(std::launch::async, ExportAndReadBack, file, work_));
        }
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].filename().string());
        RoundTrip r = trips[i].get();
        ASSERT_TRUE(fs::exists(r.bodies)) << r.log;
        const Received ours = Receive(r.bodies);
        for (const int units : {2, 1}) {
            SCOPED_TRACE("units code " + std::to_string(units));
            ASSERT_TRUE(fs::exists(r.iges[units])) << r.log;
            EXPECT_EQ(r.fails[units], 0) << r.iges[units];
            ASSERT_TRUE(r.theirs[units].done);
            const Measure m = Total(r.theirs[units]);
            ExpectSameShape(m.length, m.box, ours.length, ours.box, ExportTolerance(units));

            const fs::path back = r.back[units] / "iges_import_curve.xmt_txt";
            ASSERT_TRUE(fs::exists(back)) << r.log;
            const Received again = Receive(back);
            EXPECT_EQ(again.bodies, ours.bodies);
            EXPECT_EQ(again.nonWire, 0);
            ExpectSameShape(again.length, again.box, ours.length, ours.box, ExportTolerance(units));
        }
    }
    EXPECT_FALSE(files.empty()) << "no wireframe files in " << CorpusDir();
}

TEST_F(WireframeImport, EdgesOfModellerSolidsReadBackByOpenCascade) {
    const PK_AXIS2_sf_t basis{{{0.001, 0.002, 0.003}}, {{0, 0, 1}}, {{0.6, 0.8, 0}}};
    struct Case {
        const char* name;
        std::map<int, int> types;
        double length;
    };
    PK_BODY_t block = PK_ENTITY_null, cylinder = PK_ENTITY_null;
    ASSERT_EQ(PK_BODY_create_solid_block(0.01, 0.02, 0.03, &basis, &block), PK_ERROR_no_errors);
    ASSERT_EQ(PK_BODY_create_solid_cyl(0.005, 0.01, &basis, &cylinder), PK_ERROR_no_errors);
    const std::pair<PK_BODY_t, Case> cases[] = {
        {block, {"block", {{102, 12}, {110, 12}, {410, 1}}, 4 * (0.01 + 0.02 + 0.03)}},
        {cylinder,
         {"cylinder",
          {{100, 2}, {102, 3}, {110, 1}, {124, 2}, {410, 1}},
          2 * 2 * std::numbers::pi * 0.005 + 0.01}},
    };
    for (const auto& [body, c] : cases) {
        SCOPED_TRACE(c.name);
        const fs::path bodies = work_ / (std::string(c.name) + ".xmt_txt");
        PK_PART_transmit_o_t options;
        ASSERT_EQ(PK_PART_transmit(1, &body, bodies.string().c_str(), &options), PK_ERROR_no_errors);
        ASSERT_TRUE(fs::exists(bodies));
        const fs::path iges = work_ / (std::string(c.name) + ".igs");
        const std::string log = ExportThroughCaller(bodies, work_ / "tmp", iges, 2, true);
        ASSERT_TRUE(fs::exists(iges)) << log;
        EXPECT_EQ(OcctFails(iges), 0);
        const Theirs theirs = OcctCurves(iges);
        ASSERT_TRUE(theirs.done);
        EXPECT_NEAR(Total(theirs).length, c.length, 1e-6 * c.length);
        ASSERT_EQ(ReadGlobalSection(iges.string()), 1);
        ASSERT_GT(ReadIgesFile(iges.string()), 0) << GetReadError();
        std::map<int, int> types;
        for (int32_t de = 1; de < GetEntityCount(); de += 2)
            ++types[GetEntity(de)->GetType()];
        DeleteAllEntities(GetEntityCount());
        EXPECT_EQ(types, c.types);
    }
}

} // namespace
} // namespace iges
