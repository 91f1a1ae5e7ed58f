// Every IGES file of the corpus folder: read whole, written back and read again to the same
// entities; with Open CASCADE's reader available, its counts and Global values agree with ours and
// it reads what we write without a fail message.
#include "corpus_files.h"
#include "entities/all.h"
#include "iges_reader.h"
#include "iges_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Drives the reader and writer over a folder of IGES files and judges them by three yardsticks: a
// plain scan of the file's own lines, a text snapshot of the entity store before and after a round
// trip, and the report of an external Open CASCADE probe where one is configured. ReadCorpus does
// the round trip and hands its results to the tests that need them. The store, the Global section
// and the read error are global, so the Global section is read before the entities, values are
// copied out before the next read, and the store is emptied between files.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace iges;

// A variable that is set but empty counts as unset, and the folder fixed at build time is used.
fs::path CorpusDir() {
    const char* dir = std::getenv("IGES_CORPUS_DIR");
    return dir && *dir ? fs::path(dir) : fs::path(IGES_CORPUS_DEFAULT);
}

std::vector<fs::path> CorpusFiles() {
    return iges::testing::IgesFiles(CorpusDir());
}

// A working folder of its own in the build tree for each test.
fs::path WorkDir(const std::string& name) {
    // Emptied first, so that files of an earlier run cannot be taken for new ones. Two tests must
    // not share a name, or one would delete the other's files.
    fs::path dir = fs::path(IGES_TEST_WORK_DIR) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives an
// empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Parameter records of entities the translator knows (by their distinct back pointers) whose type
// is their entity's.
int KnownRecords(const std::string& bytes, const std::map<int, int>& deTypes) {
    std::istringstream in(bytes);
    std::string line;
    // The lines of one record follow each other with the same back pointer, so a change of pointer
    // marks a new record, and only its first line begins with the type number.
    int last = -1;
    int records = 0;
    const std::vector<int32_t> known = KnownEntityTypes();
    while (std::getline(in, line)) {
        if (line.size() < 73 || line[72] != 'P')
            continue;
        // Columns 66 to 72 hold the back pointer to the entity's directory entry.
        const int de = std::atoi(line.substr(65, 7).c_str());
        if (de == last)
            continue;
        last = de;
        const auto t = deTypes.find(de);
        // The number stops at the parameter delimiter, so a record that begins "110," gives 110. A
        // record whose own type disagrees with its directory entry is not counted.
        if (t != deTypes.end() && std::find(known.begin(), known.end(), t->second) != known.end() &&
            std::atoi(line.c_str()) == t->second)
            ++records;
    }
    return records;
}

// The type of each DE number of the file's Directory Entry section.
std::map<int, int> DirectoryByDe(const std::string& bytes) {
    std::map<int, int> types;
    std::istringstream in(bytes);
    std::string line;
    // Counts D lines, two to an entry, and only the first of the two carries the type in this
    // scan. At the first entry n has become 1, which gives DE 1; at the second it has become 3,
    // which gives DE 3.
    int n = 0;
    while (std::getline(in, line))
        if (line.size() >= 73 && line[72] == 'D' && n++ % 2 == 0)
            types[2 * (n / 2) + 1] = std::atoi(line.substr(0, 8).c_str());
    return types;
}

// What the file's own Directory Entry section lists: the type of every entry.
std::map<int, int> DirectoryTypes(const std::string& bytes, int& count) {
    std::map<int, int> types;
    // Unlike the map, the count also tells the total over all types, which is compared with the
    // reader's result.
    count = 0;
    std::istringstream in(bytes);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (line.size() < 73 || line[72] != 'D')
            continue;
        if (first) {
            ++types[std::atoi(line.substr(0, 8).c_str())];
            ++count;
        }
        // Flips on D lines only, so lines of other sections between them do not upset the pairing.
        first = !first;
    }
    return types;
}

// Counts by the type the entity in the store reports, which need not be the number in the file for
// a type the translator does not know.
std::map<int, int> StoreTypes() {
    std::map<int, int> types;
    for (int32_t de = 1; de < GetEntityCount(); de += 2)
        if (cIGES000* e = GetEntity(de))
            ++types[e->GetType()];
    return types;
}

// Every entity as the writer would put it: its directory entry and its parameter record.
std::vector<std::string> StoreSnapshot() {
    std::vector<std::string> entities;
    // One stream serves all entities; the reset before each keeps a record from carrying over the
    // parameters of the one before.
    ParamStream s;
    for (int32_t de = 1; de < GetEntityCount(); de += 2) {
        cIGES000* e = GetEntity(de);
        // A number without an entity adds nothing to the snapshot.
        if (!e)
            continue;
        std::string text;
        e->WriteDirectoryEntry(text);
        s.Reset();
        s.WriteInt(e->GetType());
        e->AppendParameters(s);
        // Joining both parts makes a plain string comparison cover the attributes and pointers of
        // the directory entry as well as the parameters.
        entities.push_back(text + s.Record());
    }
    return entities;
}

// The paths of the three files and what the first read gave. The types and the Global section are
// held by value, because the store and the global state move on to the next file.
struct FileResult {
    fs::path source;
    fs::path copy;
    fs::path written;
    int count = 0;
    std::map<int, int> types;
    GlobalSection global;
};

// Reads each corpus file (a copy in `dir`), checks it against its own directory and the round trip,
// and writes it back; returns what was read.
std::vector<FileResult> ReadCorpus(const fs::path& dir) {
    std::vector<FileResult> results;
    for (const fs::path& source : CorpusFiles()) {
        SCOPED_TRACE(source.filename().string());
        FileResult r;
        r.source = source;
        r.copy = dir / source.filename();
        // Reading and probing use the copy, so the corpus itself stays untouched.
        fs::copy_file(source, r.copy, fs::copy_options::overwrite_existing);
        const std::string bytes = ReadAll(r.copy);
        EXPECT_EQ(ReadGlobalSection(r.copy.string()), 1) << GetReadError();
        // Copied now, because reading the written file's Global section further down replaces it.
        r.global = GetGlobalSection();
        // Kept for two uses: it is written into the new file, and the code read back from there
        // has to equal it.
        const int32_t unitsCode = GetUnitsCode();
        r.count = ReadIgesFile(r.copy.string());
        EXPECT_TRUE(GetReadError().empty()) << GetReadError();
        r.types = StoreTypes();
        int directoryCount = 0;
        const std::map<int, int> directory = DirectoryTypes(bytes, directoryCount);
        EXPECT_EQ(r.count, directoryCount);
        // An entity takes two DE numbers: 3 directory entries give a count of 6.
        EXPECT_EQ(GetEntityCount(), 2 * directoryCount);
        // Every record of a known entity was read into it.
        EXPECT_EQ(GetParameterRecordsRead(), KnownRecords(bytes, DirectoryByDe(bytes)));
        // Only known types are compared, as the others are not held under their own number. The
        // lookup adds a zero for a known type the file does not have, so a type being present in
        // r.types does not mean it occurred.
        for (int32_t type : KnownEntityTypes())
            EXPECT_EQ(r.types[type], directory.count(type) ? directory.at(type) : 0) << "type " << type;

        // Has to be taken before the written file is read, since that read fills the store anew.
        const std::vector<std::string> before = StoreSnapshot();
        r.written = dir / ("written_" + source.stem().string() + ".igs");
        IgesFileContents contents;
        contents.unitsCode = unitsCode;
        std::string error;
        EXPECT_TRUE(WriteIgesFile(r.written.string(), contents, error)) << error;
        // The same order as for the source: the Global section first, then the entities.
        EXPECT_EQ(ReadGlobalSection(r.written.string()), 1);
        EXPECT_EQ(GetUnitsCode(), unitsCode);
        EXPECT_EQ(ReadIgesFile(r.written.string()), r.count) << GetReadError();
        const std::vector<std::string> after = StoreSnapshot();
        EXPECT_EQ(after.size(), before.size());
        // Stopping at the shorter list lets entities still be compared, and the first difference
        // be seen, after the sizes have failed to match.
        for (std::size_t i = 0; i < std::min(before.size(), after.size()); ++i)
            EXPECT_EQ(after[i], before[i]) << "entity " << 2 * i + 1;
        // The next file has to begin with an empty store.
        DeleteAllEntities(GetEntityCount());
        results.push_back(r);
    }
    return results;
}

// The checks themselves sit in ReadCorpus. The one here makes a wrong or empty folder fail, where
// a loop over no files would pass.
TEST(Corpus, EveryFileReadsWholeAndWritesBackTheSameEntities) {
    const std::vector<FileResult> results = ReadCorpus(WorkDir("corpus"));
    EXPECT_FALSE(results.empty()) << "no IGES files in " << CorpusDir();
}

// The file's bytes without line ends, when every line is a whole record of 80 columns; else none.
std::optional<std::string> AsRecordStream(const std::string& bytes) {
    std::string stream;
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A short line would shift the records after it once the line ends are gone, so the whole
        // file is given up.
        if (line.size() != 80)
            return std::nullopt;
        stream += line;
    }
    return stream;
}

std::vector<std::string> ReadBytesSnapshot(const std::string& bytes) {
    EXPECT_EQ(ReadGlobalSectionFromBytes(bytes), 1) << GetReadError();
    EXPECT_GT(ReadIgesBytes(bytes), 0) << GetReadError();
    std::vector<std::string> snapshot = StoreSnapshot();
    // The units code goes in as one more string, so that comparing two snapshots compares the
    // units too.
    snapshot.push_back("units " + std::to_string(GetUnitsCode()));
    // Emptied before returning, so two calls in one comparison do not mix, whichever of them runs
    // first.
    DeleteAllEntities(GetEntityCount());
    return snapshot;
}

TEST(Corpus, AFileWithoutLineEndsReadsAsItsRecords) {
    int judged = 0;
    for (const fs::path& source : CorpusFiles()) {
        SCOPED_TRACE(source.filename().string());
        const std::string bytes = ReadAll(source);
        const std::optional<std::string> stream = AsRecordStream(bytes);
        // Looks for the first directory line's columns 73 to 80: the letter D and the number 1 set
        // right in seven columns. Files without it are passed over.
        if (!stream || bytes.find("D      1") == std::string::npos)
            continue;
        ++judged;
        EXPECT_EQ(ReadBytesSnapshot(*stream), ReadBytesSnapshot(bytes));
    }
    // Fails when no file qualified, since the loop alone would then have proved nothing.
    EXPECT_GT(judged, 0);
}

// Cut and bit-flipped copies of every file read without a crash; a read that fails says why.
TEST(Corpus, DamagedCopiesFailClearlyOrRead) {
    // A fixed seed gives the same damage on each run over the same files, so a failure can be
    // repeated.
    std::mt19937 random(20261221);
    for (const fs::path& source : CorpusFiles()) {
        SCOPED_TRACE(source.filename().string());
        const std::string bytes = ReadAll(source);
        if (bytes.empty())
            continue;
        std::vector<std::string> copies;
        // Cuts near one to four fifths of the file plus 0 to 79 bytes, so the end falls at varying
        // columns. For 8000 bytes and i = 2 the copy has 3200 to 3279. A length past the end is
        // cut to what is there.
        for (int i = 1; i <= 4; ++i)
            copies.push_back(bytes.substr(0, bytes.size() * i / 5 + random() % 80));
        for (int i = 0; i < 4; ++i) {
            std::string copy = bytes;
            // Eight bytes at random places get random values; a place may come up twice.
            for (int k = 0; k < 8; ++k)
                copy[random() % copy.size()] = static_cast<char>(random() % 256);
            copies.push_back(copy);
        }
        for (const std::string& copy : copies) {
            // The result is left unjudged, and the entities are read whether or not the Global
            // section could be.
            ReadGlobalSectionFromBytes(copy);
            // A result of 0 is a failure, which has to leave a message and an empty store. Any
            // other result is accepted, however much of the damaged file it covers.
            if (ReadIgesBytes(copy) == 0) {
                EXPECT_FALSE(GetReadError().empty());
                EXPECT_EQ(GetEntityCount(), 0);
            }
            DeleteAllEntities(GetEntityCount());
        }
    }
}

#ifdef OCCT_IGES_PROBE

// The probe's output sorted by key: "type" lines go to types, "fail-message" lines to
// failMessages, and the rest to values, where a repeated key keeps its last value.
struct ProbeResult {
    bool done = false;
    std::map<std::string, std::string> values;
    std::map<int, int> types;
    std::vector<std::string> failMessages;
};

// Runs the probe in a process of its own; a crash or a failed read leaves `done` false.
ProbeResult Probe(const fs::path& file) {
    ProbeResult result;
    int out[2];
    if (pipe(out) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string probe = OCCT_IGES_PROBE;
    const std::string path = file.string();
    // The argument list takes non-const pointers. The two strings are named locals so that they
    // live through the spawn.
    char* argv[] = {const_cast<char*>(probe.c_str()), const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, probe.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to close its own write end, or the read loop below would never see the end of
    // the output.
    close(out[1]);
    std::string text;
    char buf[4096];
    ssize_t n;
    // The output is drained before waiting for the child. A child with more to say than the pipe
    // holds would block on writing, and waiting first would then hang both.
    while ((n = read(out[0], buf, sizeof buf)) > 0)
        text.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    // Without a child there is nothing to wait for, and pid holds no process. The pipe is already
    // closed by now.
    if (spawned != 0)
        return result;
    int status = 0;
    waitpid(pid, &status, 0);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Splits at the first space, so values may contain spaces: "type 110 12" sets types[110]
        // to 12. A line without a space is a key with an empty value.
        const std::size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        if (key == "type") {
            int type = 0, count = 0;
            std::istringstream(value) >> type >> count;
            result.types[type] = count;
        } else if (key == "fail-message")
            result.failMessages.push_back(value);
        else
            result.values[key] = value;
    }
    // A child ended by a signal did not exit, so it fails the first test. An exit code of 0 alone
    // is not enough; the probe must also have reported its status as done.
    result.done = WIFEXITED(status) && WEXITSTATUS(status) == 0 && result.values["status"] == "done";
    return result;
}

std::string Trimmed(std::string s) {
    // On a string of blanks the search finds nothing and npos + 1 wraps to 0, so the whole string
    // is erased, and the second erase has nothing left to do.
    s.erase(s.find_last_not_of(' ') + 1);
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

// The units codes that the corpus listing (SOURCES.tsv, when there is one) gives by manual reading.
std::map<std::string, std::string> ListedUnits() {
    std::map<std::string, std::string> units;
    std::ifstream in(CorpusDir() / "SOURCES.tsv");
    std::string line;
    // Negative until the header row has been read.
    int column = -1;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');)
            cells.push_back(cell);
        if (column < 0) {
            // Without a units_code heading this is the number of headings, so a row of that many
            // cells or fewer is skipped by the test below.
            column = static_cast<int>(std::find(cells.begin(), cells.end(), "units_code") - cells.begin());
            continue;
        }
        // Rows that end before the column are left out. The first cell is the file name the test
        // looks up.
        if (column < static_cast<int>(cells.size()))
            units[cells[0]] = cells[column];
    }
    return units;
}

TEST(CorpusOcct, CountsAndGlobalValuesAgreeAndOurFilesReadWithoutFails) {
    const std::map<std::string, std::string> listed = ListedUnits();
    // Finished before any probe starts: the round trips share the global store and run one by one,
    // while the probes touch only files and can run side by side.
    const std::vector<FileResult> results = ReadCorpus(WorkDir("corpus-occt"));
    ASSERT_FALSE(results.empty());
    std::vector<std::future<std::pair<ProbeResult, ProbeResult>>> probes;
    // The tasks hold references into results, which therefore has to stay unchanged until their
    // futures are collected.
    for (const FileResult& r : results)
        probes.push_back(
            std::async(std::launch::async, [&r] { return std::make_pair(Probe(r.copy), Probe(r.written)); }));
    int judged = 0;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const FileResult& r = results[i];
        SCOPED_TRACE(r.source.filename().string());
        auto [theirs, ofOurs] = probes[i].get();
        EXPECT_TRUE(ofOurs.done) << "Open CASCADE cannot read the file we wrote: " << r.written;
        if (!theirs.done)
            continue; // checked against its own directory by ReadCorpus
        // Entities of unknown types are written as null entities, which their users then miss; a
        // file of known types that reads cleanly must read cleanly when we wrote it.
        if (r.types.count(0) == 0 && theirs.values["fails"] == "0")
            EXPECT_EQ(ofOurs.values["fails"], "0") << r.written;
        ++judged;
        // The probe's values are text, so our count is turned into text for the comparison.
        EXPECT_EQ(std::to_string(r.count), theirs.values["count"]);
        for (int32_t type : KnownEntityTypes()) {
            // A type may be absent from either map, or present with a zero; both count as none.
            const auto ours = r.types.find(type);
            const auto occt = theirs.types.find(type);
            EXPECT_EQ(ours == r.types.end() ? 0 : ours->second, occt == theirs.types.end() ? 0 : occt->second)
                << "type " << type;
        }
        const std::string units = std::to_string(r.global.unitsFlag);
        if (units != theirs.values["units"]) {
            // Open CASCADE's Global section runs off by a parameter on a bad Hollerith count; the
            // listing's manual reading decides then.
            const auto l = listed.find(r.source.filename().string());
            EXPECT_TRUE(l != listed.end() && l->second == units)
                << "ours " << units << ", Open CASCADE's " << theirs.values["units"];
            // The scale, resolution and names are not compared once the units differ, as the same
            // shift would affect them.
            continue;
        }
        EXPECT_DOUBLE_EQ(r.global.modelScale, std::stod(theirs.values["scale"]));
        EXPECT_DOUBLE_EQ(r.global.minResolution, std::stod(theirs.values["resolution"]));
        // Blanks around the names are not counted as a difference.
        EXPECT_EQ(Trimmed(r.global.senderProductId), Trimmed(theirs.values["sender"]));
        EXPECT_EQ(Trimmed(r.global.nativeSystemId), Trimmed(theirs.values["system"]));
    }
    // Only files that Open CASCADE read count as judged, so a probe that reads none of them fails
    // the test.
    EXPECT_GT(judged, 0);
}

// The store holds the new entity, so callers do not delete it. T has to be the class that belongs
// to the type number, as the cast does not check it.
template <class T> T* Make(int32_t type) {
    return static_cast<T*>(NewEntityByType(type));
}

void AddReals(AggrHandle aggr, std::initializer_list<double> values) {
    for (double v : values)
        AppendToAggr(aggr, aggr_code::kReal, v);
}

// One entity of every type the export writes, each referring to entities of the right kinds.
void BuildStoreOfEveryType() {
    // Entities are made before those that refer to them, because a pointer is the deNumber of an
    // existing entity. Fields not set here keep what they were constructed with.
    EnsureEntityStore();
    auto* line = Make<cIGES110>(110);
    line->X2 = 10;
    // Set at y = 5, apart from the first line, so that the pair can serve as the two rails of the
    // ruled surface and as axis and generatrix of the surface of revolution.
    auto* line2 = Make<cIGES110>(110);
    line2->Y1 = line2->Y2 = 5;
    line2->X2 = 10;
    auto* arc = Make<cIGES100>(100);
    arc->X2 = 1;
    arc->Y3 = 1;
    auto* composite = Make<cIGES102>(102);
    composite->AddMember(line->deNumber);
    auto* conic = Make<cIGES104>(104);
    conic->F = -1;
    conic->X1 = 1;
    conic->Y2 = 1;
    auto* copious = Make<cIGES106>(106);
    // IP = 2 means coordinate triples, so the nine reals are three points, joined by form 12 as a
    // polyline in space.
    copious->IP = 2;
    copious->form = 12;
    AddReals(copious->coordinates, {0, 0, 0, 1, 0, 0, 1, 1, 0});
    auto* plane = Make<cIGES108>(108);
    plane->C = 1;
    // One cubic segment over 0 to 1 takes four coefficients for each of x, y and z. The single 1
    // stands at the linear term of x, so the curve is x = t.
    auto* pspline = Make<cIGES112>(112);
    pspline->CTYPE = 3;
    pspline->N = 1;
    AddReals(pspline->breakPoints, {0, 1});
    AddReals(pspline->coefficients, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    auto* psurface = Make<cIGES114>(114);
    psurface->CTYPE = 3;
    AddReals(psurface->TU, {0, 1});
    AddReals(psurface->TV, {0, 1});
    // A patch has 48 coefficients, 16 for each coordinate. One patch still needs four blocks, as
    // the layout carries an extra row and column: (1 + 1) * (1 + 1) * 48 = 192 values.
    for (int i = 0; i < 48 * 4; ++i)
        AppendToAggr(psurface->coefficients, aggr_code::kReal, i % 17 == 1 ? 1.0 : 0.0);
    Make<cIGES116>(116);
    auto* ruled = Make<cIGES118>(118);
    ruled->DE1 = line->deNumber;
    ruled->DE2 = line2->deNumber;
    auto* revolved = Make<cIGES120>(120);
    revolved->L = line->deNumber;
    revolved->C = line2->deNumber;
    auto* tabulated = Make<cIGES122>(122);
    tabulated->DE = arc->deNumber;
    tabulated->LZ = 5;
    auto* axis = Make<cIGES123>(123);
    axis->Z = 1;
    // At right angles to the axis above; the cylindrical surface takes both.
    auto* refdir = Make<cIGES123>(123);
    refdir->X = 1;
    auto* matrix = Make<cIGES124>(124);
    auto* bspline = Make<cIGES126>(126);
    bspline->M = 1;
    bspline->PROP3 = 1;
    // A knot and its multiplicity: the two calls make 0, 0, 1, 1. Degree 1 with two poles needs 2
    // + 1 + 1 = 4 knots.
    bspline->AddKnot(0, 2);
    bspline->AddKnot(1, 2);
    bspline->AddPole(0, 0, 0, 1);
    bspline->AddPole(10, 0, 0, 1);
    bspline->V1 = 1;
    auto* bsurface = Make<cIGES128>(128);
    bsurface->M1 = bsurface->M2 = 1;
    bsurface->PROP3 = 1;
    bsurface->exportKnotsS = bsurface->exportKnotsT = {0, 0, 1, 1};
    bsurface->exportWeights = {1, 1, 1, 1};
    // Four poles of three coordinates, the first direction running fastest: (0, 0), (10, 0), (0,
    // 10), (10, 10).
    bsurface->exportPoles = {0, 0, 0, 10, 0, 0, 0, 10, 0, 10, 10, 0};
    // Lies in the parameter space of the surface above. From (0, 0) to (1, 0) the surface runs
    // from x = 0 to x = 10 at y = 0, which is the model-space curve bspline, so the two agree
    // where 141 and 142 name both.
    auto* pcurve = Make<cIGES126>(126);
    pcurve->M = 1;
    pcurve->PROP1 = 1;
    pcurve->PROP3 = 1;
    pcurve->AddKnot(0, 2);
    pcurve->AddKnot(1, 2);
    pcurve->AddPole(0, 0, 0, 1);
    pcurve->AddPole(1, 0, 0, 1);
    pcurve->ZNORM = 1;
    auto* boundary = Make<cIGES141>(141);
    boundary->TYPE = 1;
    boundary->PREF = 1;
    boundary->SPTR = bsurface->deNumber;
    // The list of the 141 goes in threes: model curve, sense, and a nested list of its parameter
    // curves.
    AggrHandle pcurves = CreateAggr();
    AppendToAggr(pcurves, aggr_code::kInt, pcurve->deNumber);
    AppendToAggr(boundary->curves, aggr_code::kInt, bspline->deNumber);
    AppendToAggr(boundary->curves, aggr_code::kInt, 1);
    AppendToAggr(boundary->curves, aggr_code::kInt, pcurves);
    auto* onSurface = Make<cIGES142>(142);
    onSurface->CRTN = 1;
    onSurface->SPTR = bsurface->deNumber;
    onSurface->BPTR = pcurve->deNumber;
    onSurface->CPTR = bspline->deNumber;
    onSurface->PREF = 1;
    auto* bounded = Make<cIGES143>(143);
    bounded->TYPE = 1;
    bounded->SPTR = bsurface->deNumber;
    AppendToAggr(bounded->boundaries, aggr_code::kInt, boundary->deNumber);
    auto* trimmed = Make<cIGES144>(144);
    trimmed->PTS = bsurface->deNumber;
    trimmed->SetOuterBoundary(onSurface->deNumber);
    auto* block = Make<cIGES150>(150);
    block->LX = block->LY = block->LZ = 1;
    // Gives the x and z directions as unit vectors at right angles; the wedge and the ellipsoid do
    // the same.
    block->I1 = block->K2 = 1;
    auto* wedge = Make<cIGES152>(152);
    wedge->LX = wedge->LY = wedge->LZ = 1;
    wedge->I1 = wedge->K2 = 1;
    auto* cylinder = Make<cIGES154>(154);
    cylinder->H = cylinder->R = cylinder->K1 = 1;
    auto* cone = Make<cIGES156>(156);
    cone->H = cone->R1 = cone->K1 = 1;
    cone->R2 = 0.5;
    auto* sphere = Make<cIGES158>(158);
    sphere->R = 1;
    auto* torus = Make<cIGES160>(160);
    torus->R1 = 2;
    torus->R2 = torus->K1 = 1;
    auto* revolution = Make<cIGES162>(162);
    revolution->PTR = line2->deNumber;
    // T is a fraction of a full turn, so 1 closes the solid.
    revolution->T = 1;
    revolution->I1 = 1;
    auto* extrusion = Make<cIGES164>(164);
    extrusion->PTR = arc->deNumber;
    extrusion->L = extrusion->K1 = 1;
    auto* ellipsoid = Make<cIGES168>(168);
    ellipsoid->LX = ellipsoid->LY = ellipsoid->LZ = 1;
    ellipsoid->I1 = ellipsoid->K2 = 1;
    auto* assembly = Make<cIGES184>(184);
    // Items and matrices are parallel lists, so one item goes with one matrix.
    AppendToAggr(assembly->items, aggr_code::kInt, block->deNumber);
    AppendToAggr(assembly->matrices, aggr_code::kInt, matrix->deNumber);
    auto* location = Make<cIGES116>(116);
    auto* planeSurface = Make<cIGES190>(190);
    planeSurface->LOC = location->deNumber;
    planeSurface->NORMAL = axis->deNumber;
    auto* cylSurface = Make<cIGES192>(192);
    // Form 1 is the parametrised cylinder, the form that carries a REFDIR.
    cylSurface->form = 1;
    cylSurface->LOC = location->deNumber;
    cylSurface->AXIS = axis->deNumber;
    cylSurface->RADIUS = 1;
    cylSurface->REFDIR = refdir->deNumber;
    auto* coneSurface = Make<cIGES194>(194);
    coneSurface->LOC = location->deNumber;
    coneSurface->AXIS = axis->deNumber;
    coneSurface->RADIUS = 1;
    coneSurface->SANG = 0.5;
    auto* sphereSurface = Make<cIGES196>(196);
    sphereSurface->LOC = location->deNumber;
    sphereSurface->RADIUS = 1;
    auto* torusSurface = Make<cIGES198>(198);
    torusSurface->LOC = location->deNumber;
    torusSurface->AXIS = axis->deNumber;
    torusSurface->MAJRAD = 2;
    torusSurface->MINRAD = 1;
    auto* colour = Make<cIGES314>(314);
    colour->CC1 = 100;
    // A negative colour is a pointer to a 314; a positive one would be read as a colour number.
    line->color = -colour->deNumber;
    auto* vertices = Make<cIGES502>(502);
    const int v1 = vertices->AddVertex(0, 0, 0);
    const int v2 = vertices->AddVertex(10, 0, 0);
    auto* edges = Make<cIGES504>(504);
    const int e1 = edges->AddEdge(line->deNumber, vertices->deNumber, v1, vertices->deNumber, v2);
    auto* loop = Make<cIGES508>(508);
    // The one edge is used forward and then backward, so the loop closes on itself and the edge
    // has its two opposite uses.
    loop->AddEdgeUse(edges->deNumber, e1, 1, 0);
    loop->AddEdgeUse(edges->deNumber, e1, 0, 0);
    auto* face = Make<cIGES510>(510);
    face->SURF = planeSurface->deNumber;
    face->AddLoop(loop->deNumber);
    auto* shell = Make<cIGES514>(514);
    shell->AddFace(face->deNumber, 1);
    auto* solid = Make<cIGES186>(186);
    solid->AddShell(shell->deNumber, 1);
}

TEST(CorpusOcct, AFileOfEveryWrittenTypeReadsWithoutFails) {
    // What an earlier test left behind would end up in the file and in the counts.
    DeleteAllEntities(GetEntityCount());
    BuildStoreOfEveryType();
    // Kept apart from the counts, for the check against the known types at the end.
    std::set<int> types;
    for (const auto& [type, n] : StoreTypes())
        types.insert(type);
    const fs::path path = WorkDir("every-type") / "every_type.igs";
    std::string error;
    ASSERT_TRUE(WriteIgesFile(path.string(), {}, error)) << error;
    // Taken before the store is emptied on the next line.
    const std::map<int, int> ours = StoreTypes();
    DeleteAllEntities(GetEntityCount());
    const ProbeResult occt = Probe(path);
    ASSERT_TRUE(occt.done);
    for (const std::string& message : occt.failMessages)
        ADD_FAILURE() << message;
    EXPECT_EQ(occt.values.at("fails"), "0");
    EXPECT_EQ(occt.types, ours);
    std::vector<int32_t> exported;
    // 308 and 408 are known types that the store built here does not contain. The set is sorted,
    // so the comparison also relies on KnownEntityTypes being in ascending order. A newly known
    // type fails here until BuildStoreOfEveryType makes one.
    for (int32_t type : KnownEntityTypes())
        if (type != 308 && type != 408)
            exported.push_back(type);
    EXPECT_EQ(std::vector<int32_t>(types.begin(), types.end()), exported);
}

TEST(CorpusOcct, AFileWithoutLineEndsReadsTheSameForOpenCascade) {
    const fs::path dir = WorkDir("record-stream");
    int judged = 0;
    // A few files are enough to show the other reader takes such a stream too.
    for (const fs::path& source : CorpusFiles()) {
        const std::optional<std::string> stream = AsRecordStream(ReadAll(source));
        if (!stream || judged == 3)
            continue;
        SCOPED_TRACE(source.filename().string());
        // A file that Open CASCADE cannot read in its ordinary form gives nothing to compare with,
        // and does not count towards the three.
        const ProbeResult original = Probe(source);
        if (!original.done)
            continue;
        const fs::path copy = dir / source.filename();
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before the probe opens it.
        std::ofstream(copy, std::ios::binary) << *stream;
        const ProbeResult stripped = Probe(copy);
        ASSERT_TRUE(stripped.done);
        // Compares everything the probe reports by key, the Global values and the fail count
        // included.
        EXPECT_EQ(stripped.values, original.values);
        EXPECT_EQ(stripped.types, original.types);
        ++judged;
    }
    EXPECT_GT(judged, 0);
}

#endif

} // namespace
