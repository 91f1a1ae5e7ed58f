// The wireframe and untrimmed-surface files of the corpus imported by zriges through its caller,
// received in a fresh modeller session: one wire body per top-level curve, one sheet body per
// top-level surface, in metres with the file's colours, and the same total length (of curves) or
// face count and area (of surfaces), and box, as Open CASCADE's IGES reader builds for them. Those bodies,
// and the edges of modeller-built solids, exported again: Open CASCADE's reader takes the file
// without a fail message and finds the same length and box, and so does zriges reading it back.
#include "corpus_files.h"
#include "entity.h"
#include "iges_reader.h"
#include "import/colour_and_parts.h"
#include "import/import_state.h"
#include "import/import_type_table.h"
#include "parasolid_session.h"
#include "translator_runs.h"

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
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace iges {
namespace {

namespace fs = std::filesystem;
using testing::Box;
using testing::BoxField;
using testing::CorpusDir;
using testing::ExportThroughCaller;
using testing::ImportThroughCaller;
using testing::IsOfType;
using testing::OcctFaces;
using testing::OcctFails;
using testing::ProbeRoots;
using testing::ReceiveParts;
using testing::TheirFaces;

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

struct Received {
    int bodies = 0;
    int nonWire = 0;
    double length = 0;
    Box box;
    std::multiset<std::vector<double>> colours; // one per body: its edges' colour, empty for none
    bool edgesAgree = true;                     // every edge of a body has the body's colour
};

std::vector<double> ColourOf(PK_ENTITY_t owner, PK_ATTDEF_t colour) {
    int n = 0;
    PK_ATTRIB_t* attribs = nullptr;
    std::vector<double> rgb;
    if (PK_ENTITY_ask_attribs(owner, colour, &n, &attribs) == PK_ERROR_no_errors && n == 1) {
        int count = 0;
        double* values = nullptr;
        if (PK_ATTRIB_ask_doubles(attribs[0], 0, &count, &values) == PK_ERROR_no_errors)
            rgb.assign(values, values + count);
        PK_MEMORY_free(values);
    }
    PK_MEMORY_free(attribs);
    return rgb;
}

// The body's sub-entities of one kind (edges or faces) and their colour when they all agree.
struct Members {
    std::vector<PK_ENTITY_t> entities;
    std::vector<double> colour; // of the first; empty for none
    bool agree = true;
};

Members MembersOf(PK_BODY_t body, PK_ERROR_code_t (*ask)(PK_BODY_t, int*, PK_ENTITY_t**)) {
    PK_ATTDEF_t colour = PK_ENTITY_null;
    PK_ATTDEF_find(PK_ATTDEF_colour_name, &colour);
    Members m;
    int n = 0;
    PK_ENTITY_t* array = nullptr;
    ask(body, &n, &array);
    m.entities.assign(array, array + n);
    PK_MEMORY_free(array);
    if (!m.entities.empty())
        m.colour = ColourOf(m.entities[0], colour);
    for (PK_ENTITY_t e : m.entities)
        m.agree = m.agree && ColourOf(e, colour) == m.colour;
    return m;
}

// Receives the curve part in the session and measures it.
Received Receive(const fs::path& xmt) {
    Received r;
    for (PK_BODY_t body : ReceiveParts(xmt)) {
        ++r.bodies;
        r.nonWire += IsOfType(body, PK_BODY_type_wire_c) ? 0 : 1;
        PK_BOX_t box;
        if (PK_TOPOL_find_box(body, &box) == PK_ERROR_no_errors)
            r.box.Add(box.coord);
        const Members edges = MembersOf(body, PK_BODY_ask_edges);
        for (PK_EDGE_t edge : edges.entities) {
            PK_INTERVAL_t interval;
            PK_CURVE_t curve = PK_ENTITY_null;
            double length = 0;
            if (PK_EDGE_find_interval(edge, &interval) == PK_ERROR_no_errors &&
                PK_EDGE_ask_curve(edge, &curve) == PK_ERROR_no_errors &&
                PK_CURVE_find_length(curve, interval, &length) == PK_ERROR_no_errors)
                r.length += length;
        }
        r.edgesAgree = r.edgesAgree && edges.agree;
        r.colours.insert(edges.colour);
    }
    return r;
}

// What the sheet part holds: bodies with their face colours, faces, area and box.
struct ReceivedSheets {
    int bodies = 0;
    int nonSheet = 0;
    int faces = 0;
    double area = 0;
    Box box;
    std::multiset<std::vector<double>> colours; // one per body: its faces' colour, empty for none
    bool facesAgree = true;                     // every face of a body has the body's colour
};

ReceivedSheets ReceiveSheets(const fs::path& xmt) {
    ReceivedSheets r;
    for (PK_BODY_t body : ReceiveParts(xmt)) {
        ++r.bodies;
        r.nonSheet += IsOfType(body, PK_BODY_type_sheet_c) ? 0 : 1;
        PK_BOX_t box;
        if (PK_TOPOL_find_box(body, &box) == PK_ERROR_no_errors)
            r.box.Add(box.coord);
        double area = 0;
        if (PK_TOPOL_eval_area(1, &body, &area) == PK_ERROR_no_errors)
            r.area += area;
        const Members faces = MembersOf(body, PK_BODY_ask_faces);
        r.faces += static_cast<int>(faces.entities.size());
        r.facesAgree = r.facesAgree && faces.agree;
        r.colours.insert(faces.colour);
    }
    return r;
}

struct Theirs {
    bool done = false;
    std::map<int32_t, double> lengths; // by root DE
    std::map<int32_t, std::array<double, 6>> boxes;
};

Theirs OcctCurves(const fs::path& file) {
    Theirs t;
    t.done = ProbeRoots(file, "--curves", [&](int32_t de, std::istringstream& fields) {
        fields >> t.lengths[de];
        if (const auto box = BoxField(fields))
            t.boxes[de] = *box;
    });
    return t;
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

class WireframeImport : public testing::TranslatorRuns {
protected:
    WireframeImport() : TranslatorRuns("wireframe") {}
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
        const std::string log = ExportThroughCaller(bodies, work_ / "tmp", iges, 2, "--edges-only");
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

// Files whose sheets Open CASCADE's reader builds otherwise, with what still compares and why.
struct SheetDifference {
    std::string file;
    bool faces;  // the face counts compare
    bool size;   // area and box compare
    bool sheets; // every body is a sheet
    std::string reason;
};
const std::vector<SheetDifference> kSheetDifferences = {
    {"pyocc_surf114.igs", false, true, false,
     "a 114 becomes one face per patch here, one face per surface there; the patches of a 114 that "
     "closes on itself are sewn into a solid"},
    {"occt_OCC17026-1.igs", true, false, true,
     "equal neighbouring poles of its 128s are pulled a hundredth apart before the surfaces are made, "
     "which takes 0.2% off their area"},
    {"pyocc_testfile.igs", true, false, true,
     "Open CASCADE's reader takes the Global section's parameters after a line holding only a comma "
     "one place late, and so reads inches where the file says millimetres"},
    {"pygeo_c172_pyspline.igs", false, false, true,
     "Open CASCADE's reader refuses every 128 of the file, whose records put a delimiter in column 65, "
     "and makes no shape"},
};

TEST_F(WireframeImport, CorpusUntrimmedSurfacesAgreeWithOpenCascadesReader) {
    int judged = 0;
    for (const fs::path& file : testing::IgesFiles(CorpusDir())) {
        if (!testing::IsUntrimmedSurfaceFile(file))
            continue;
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        ++judged;
        const SheetDifference* known = nullptr;
        for (const SheetDifference& k : kSheetDifferences)
            if (k.file == name)
                known = &k;
        const std::map<int, testing::DirectoryEntry> entries = testing::DirectoryEntries(file);
        std::multiset<std::vector<double>> colours;
        double resolution = 0;
        if (ReadGlobalSection(file.string()) != 0 && ReadIgesFile(file.string()) != 0) {
            resolution = GetGlobalSection().minResolution * UnitScaleForCode(GetUnitsCode());
            for (const auto& [de, entry] : entries) {
                cIGES000* e = GetEntity(de);
                if (e && testing::IsTopLevel(entry) &&
                    ImportHandlerOf(entry.type) == ImportHandler::SurfaceToSheet) {
                    const std::optional<Rgb> rgb = EntityColour(*e);
                    colours.insert(rgb ? std::vector<double>(rgb->begin(), rgb->end())
                                       : std::vector<double>{});
                }
            }
            DeleteAllEntities(GetEntityCount());
        }

        const fs::path out = work_ / file.stem();
        const std::string log = ImportThroughCaller(file, work_ / "tmp", out);
        ASSERT_TRUE(fs::exists(out / "iges_import_1.xmt_txt")) << log;
        const ReceivedSheets ours = ReceiveSheets(out / "iges_import_1.xmt_txt");
        // Unsewn: one sheet per top-level surface, coloured as its entity.
        EXPECT_EQ(ours.bodies, static_cast<int>(colours.size()));
        if (!known || known->sheets)
            EXPECT_EQ(ours.nonSheet, 0);
        EXPECT_EQ(ours.colours, colours);
        EXPECT_TRUE(ours.facesAgree);

        const TheirFaces theirs = OcctFaces(file);
        ASSERT_TRUE(theirs.done);
        std::printf("%s: ours %d faces, area %.9g; Open CASCADE's %d faces, area %.9g\n", name.c_str(),
                    ours.faces, ours.area, theirs.faces, theirs.area);
        if (!known || known->faces)
            EXPECT_EQ(ours.faces, theirs.faces);
        if (known && !known->size)
            continue;
        EXPECT_NEAR(ours.area, theirs.area, 1e-3 * theirs.area);
        ASSERT_FALSE(ours.box.empty);
        const double within = resolution + 2e-7;
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(ours.box.c[i], theirs.box.c[i], within) << "box coordinate " << i;
    }
    EXPECT_GT(judged, 0) << "no untrimmed-surface files in " << CorpusDir();
    std::printf("%d untrimmed-surface files judged\n", judged);
}

} // namespace
} // namespace iges
