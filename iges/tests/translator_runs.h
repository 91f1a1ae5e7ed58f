#pragma once

// Runs of zriges through its caller script and of Open CASCADE's reader in its probe, and the parts
// of a transmit file received in the session, for the tests that judge the translator by that reader.
// The including target defines ZRIGES, ZRIGES_CALLER, OCCT_IGES_PROBE, IGES_CORPUS_DEFAULT and
// IGES_TEST_WORK_DIR.

#include "parasolid_session.h"

#include <modeller/pk.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace iges::testing {

inline std::filesystem::path CorpusDir() {
    const char* dir = std::getenv("IGES_CORPUS_DIR");
    return dir && *dir ? std::filesystem::path(dir) : std::filesystem::path(IGES_CORPUS_DEFAULT);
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

// The command's standard output; a line saying so is added when it exits with other than 0.
inline std::string Run(const std::string& command) {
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

// Runs the import through the caller script, sewing when asked; the result files land in outDir.
inline std::string ImportThroughCaller(const std::filesystem::path& file, const std::filesystem::path& tmp,
                                       const std::filesystem::path& outDir, bool sew = false) {
    return Run("TMPDIR='" + tmp.string() + "' python3 '" ZRIGES_CALLER "' --zriges '" ZRIGES "' import " +
               (sew ? "--sew '" : "'") + file.string() + "' '" + outDir.string() + "' 2>&1");
}

// Runs the export through the caller script; `option` is one of the caller's ("--edges-only",
// "--brep") or empty for faces as trimmed surfaces.
inline std::string ExportThroughCaller(const std::filesystem::path& bodies, const std::filesystem::path& tmp,
                                       const std::filesystem::path& iges, int units,
                                       const std::string& option = "") {
    return Run("TMPDIR='" + tmp.string() + "' python3 '" ZRIGES_CALLER "' --zriges '" ZRIGES "' export " +
               option + " '" + bodies.string() + "' '" + iges.string() + "' " + std::to_string(units) +
               " 2>&1");
}

// The bodies of a transmit file received in the session; none when it cannot be read.
inline std::vector<PK_PART_t> ReceiveParts(const std::filesystem::path& xmt) {
    PK_PART_receive_o_t options;
    int n = 0;
    PK_PART_t* parts = nullptr;
    if (PK_PART_receive(xmt.string().c_str(), &options, &n, &parts) != PK_ERROR_no_errors)
        return {};
    std::vector<PK_PART_t> bodies(parts, parts + n);
    PK_MEMORY_free(parts);
    return bodies;
}

inline bool IsOfType(PK_BODY_t body, PK_BODY_type_t wanted) {
    PK_BODY_type_t type = 0;
    PK_BODY_ask_type(body, &type);
    return type == wanted;
}

// Runs the probe in a mode and hands each root's DE and the rest of its line to `root`; true when the
// probe finished.
template <class Root> bool ProbeRoots(const std::filesystem::path& file, const char* mode, Root root) {
    std::istringstream lines(
        Run("'" OCCT_IGES_PROBE "' " + std::string(mode) + " '" + file.string() + "' 2>/dev/null"));
    std::string line;
    bool done = false;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key == "status")
            done = line == "status done";
        int32_t de = 0, type = 0;
        if (key == "root" && fields >> de >> type)
            root(de, fields);
    }
    return done;
}

// The box at the end of a probe's line, when it has one.
inline std::optional<std::array<double, 6>> BoxField(std::istringstream& fields) {
    std::array<double, 6> box;
    if (fields >> box[0] >> box[1] >> box[2] >> box[3] >> box[4] >> box[5])
        return box;
    return std::nullopt;
}

// The fail messages Open CASCADE's reader gives for the file, or -1 when it cannot read it.
inline int OcctFails(const std::filesystem::path& file) {
    std::istringstream lines(Run("'" OCCT_IGES_PROBE "' '" + file.string() + "' 2>/dev/null"));
    std::string line;
    int fails = -1;
    while (std::getline(lines, line))
        if (line.rfind("fails ", 0) == 0)
            fails = std::atoi(line.c_str() + 6);
    return fails;
}

// A modeller session, and a fresh work folder per test with a tmp/ in it, under the area's folder:
// ctest runs the tests side by side.
class TranslatorRuns : public ::testing::Test {
protected:
    explicit TranslatorRuns(const char* area) : area_(area) {}
    void SetUp() override {
        work_ = std::filesystem::path(IGES_TEST_WORK_DIR) / area_ /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(work_);
        std::filesystem::create_directories(work_ / "tmp");
        StartParasolidSession();
    }
    void TearDown() override { PK_SESSION_stop(); }
    std::filesystem::path work_;

private:
    const char* area_;
};

// What Open CASCADE's reader makes of a file's surfaces: faces, area and box over every root.
struct TheirFaces {
    bool done = false;
    int faces = 0;
    double area = 0;
    Box box;
};

inline TheirFaces OcctFaces(const std::filesystem::path& file) {
    TheirFaces t;
    t.done = ProbeRoots(file, "--surfaces", [&](int32_t, std::istringstream& fields) {
        int faces = 0;
        double area = 0;
        fields >> faces >> area;
        t.faces += faces;
        t.area += area;
        if (const auto box = BoxField(fields))
            t.box.Add(box->data());
    });
    return t;
}

} // namespace iges::testing
