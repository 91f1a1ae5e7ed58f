// The wireframe files of the corpus imported by zriges through its caller, received in a fresh
// modeller session: one wire body per top-level curve in metres with the file's colours, and the
// same total length and box as Open CASCADE's IGES reader builds for the same curves.
#include "entity.h"
#include "iges_reader.h"
#include "import/colour_and_parts.h"
#include "import/import_state.h"
#include "import/import_type_table.h"
#include "parasolid_session.h"
#include "corpus_files.h"

#include <modeller/pk.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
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

class WireframeImport : public ::testing::Test {
protected:
    void SetUp() override {
        work_ = fs::path(IGES_TEST_WORK_DIR) / "wireframe";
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

} // namespace
} // namespace iges
