// Every IGES file of the corpus folder: read whole, written back and read again to the same
// entities; with Open CASCADE's reader available, its counts and Global values agree with ours and
// it reads what we write without a fail message.
#include "entity.h"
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
#include <sstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace iges;

fs::path CorpusDir() {
    const char* dir = std::getenv("IGES_CORPUS_DIR");
    return dir && *dir ? fs::path(dir) : fs::path(IGES_CORPUS_DEFAULT);
}

std::vector<fs::path> CorpusFiles() {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(CorpusDir(), ec)) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (entry.is_regular_file() && (ext == ".igs" || ext == ".iges"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A working folder of its own in the build tree for each test.
fs::path WorkDir(const std::string& name) {
    fs::path dir = fs::path(IGES_TEST_WORK_DIR) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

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
    int last = -1;
    int records = 0;
    const std::vector<int32_t> known = KnownEntityTypes();
    while (std::getline(in, line)) {
        if (line.size() < 73 || line[72] != 'P')
            continue;
        const int de = std::atoi(line.substr(65, 7).c_str());
        if (de == last)
            continue;
        last = de;
        const auto t = deTypes.find(de);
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
    int n = 0;
    while (std::getline(in, line))
        if (line.size() >= 73 && line[72] == 'D' && n++ % 2 == 0)
            types[2 * (n / 2) + 1] = std::atoi(line.substr(0, 8).c_str());
    return types;
}

// What the file's own Directory Entry section lists: the type of every entry.
std::map<int, int> DirectoryTypes(const std::string& bytes, int& count) {
    std::map<int, int> types;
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
        first = !first;
    }
    return types;
}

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
    ParamStream s;
    for (int32_t de = 1; de < GetEntityCount(); de += 2) {
        cIGES000* e = GetEntity(de);
        if (!e)
            continue;
        std::string text;
        e->WriteDirectoryEntry(text);
        s.Reset();
        s.WriteInt(e->GetType());
        e->AppendParameters(s);
        entities.push_back(text + s.Record());
    }
    return entities;
}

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
        fs::copy_file(source, r.copy, fs::copy_options::overwrite_existing);
        const std::string bytes = ReadAll(r.copy);
        EXPECT_EQ(ReadGlobalSection(r.copy.string()), 1) << GetReadError();
        r.global = GetGlobalSection();
        r.count = ReadIgesFile(r.copy.string());
        EXPECT_TRUE(GetReadError().empty()) << GetReadError();
        r.types = StoreTypes();
        int directoryCount = 0;
        const std::map<int, int> directory = DirectoryTypes(bytes, directoryCount);
        EXPECT_EQ(r.count, directoryCount);
        EXPECT_EQ(GetEntityCount(), 2 * directoryCount);
        // Every record of a known entity was read into it.
        EXPECT_EQ(GetParameterRecordsRead(), KnownRecords(bytes, DirectoryByDe(bytes)));
        for (int32_t type : KnownEntityTypes())
            EXPECT_EQ(r.types[type], directory.count(type) ? directory.at(type) : 0) << "type " << type;

        const std::vector<std::string> before = StoreSnapshot();
        r.written = dir / ("written_" + source.stem().string() + ".igs");
        IgesFileContents contents;
        contents.unitsCode = r.global.unitsFlag;
        std::string error;
        EXPECT_TRUE(WriteIgesFile(r.written.string(), contents, error)) << error;
        EXPECT_EQ(ReadGlobalSection(r.written.string()), 1);
        EXPECT_EQ(GetUnitsCode(), r.global.unitsFlag);
        EXPECT_EQ(ReadIgesFile(r.written.string()), r.count) << GetReadError();
        const std::vector<std::string> after = StoreSnapshot();
        EXPECT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < std::min(before.size(), after.size()); ++i)
            EXPECT_EQ(after[i], before[i]) << "entity " << 2 * i + 1;
        DeleteAllEntities(GetEntityCount());
        results.push_back(r);
    }
    return results;
}

TEST(Corpus, EveryFileReadsWholeAndWritesBackTheSameEntities) {
    const std::vector<FileResult> results = ReadCorpus(WorkDir("corpus"));
    EXPECT_FALSE(results.empty()) << "no IGES files in " << CorpusDir();
}

#ifdef OCCT_IGES_PROBE

struct ProbeResult {
    bool done = false;
    std::map<std::string, std::string> values;
    std::map<int, int> types;
};

// Runs the probe in a process of its own; a crash or a failed read leaves `done` false.
ProbeResult Probe(const fs::path& file) {
    ProbeResult result;
    int out[2];
    if (pipe(out) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string probe = OCCT_IGES_PROBE;
    const std::string path = file.string();
    char* argv[] = {const_cast<char*>(probe.c_str()), const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, probe.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0)
        text.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    if (spawned != 0)
        return result;
    int status = 0;
    waitpid(pid, &status, 0);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        if (key == "type") {
            int type = 0, count = 0;
            std::istringstream(value) >> type >> count;
            result.types[type] = count;
        } else
            result.values[key] = value;
    }
    result.done = WIFEXITED(status) && WEXITSTATUS(status) == 0 && result.values["status"] == "done";
    return result;
}

std::string Trimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

// The units codes that the corpus listing (SOURCES.tsv, when there is one) gives by manual reading.
std::map<std::string, std::string> ListedUnits() {
    std::map<std::string, std::string> units;
    std::ifstream in(CorpusDir() / "SOURCES.tsv");
    std::string line;
    int column = -1;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');)
            cells.push_back(cell);
        if (column < 0) {
            column = static_cast<int>(std::find(cells.begin(), cells.end(), "units_code") - cells.begin());
            continue;
        }
        if (column < static_cast<int>(cells.size()))
            units[cells[0]] = cells[column];
    }
    return units;
}

TEST(CorpusOcct, CountsAndGlobalValuesAgreeAndOurFilesReadWithoutFails) {
    const std::map<std::string, std::string> listed = ListedUnits();
    const std::vector<FileResult> results = ReadCorpus(WorkDir("corpus-occt"));
    ASSERT_FALSE(results.empty());
    std::vector<std::future<std::pair<ProbeResult, ProbeResult>>> probes;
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
        EXPECT_EQ(std::to_string(r.count), theirs.values["count"]);
        for (int32_t type : KnownEntityTypes()) {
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
            continue;
        }
        EXPECT_DOUBLE_EQ(r.global.modelScale, std::stod(theirs.values["scale"]));
        EXPECT_DOUBLE_EQ(r.global.minResolution, std::stod(theirs.values["resolution"]));
        EXPECT_EQ(Trimmed(r.global.senderProductId), Trimmed(theirs.values["sender"]));
        EXPECT_EQ(Trimmed(r.global.nativeSystemId), Trimmed(theirs.values["system"]));
    }
    EXPECT_GT(judged, 0);
}

#endif

} // namespace
