/*
 * Starts the real zriges program in a shell and judges it from outside, by its exit status, its
 * printed text and the files it leaves. The tests point TMPDIR at a fresh folder and, except for
 * the first, build the private subfolder and parameter file there before the run. No test gives it
 * a readable IGES file, so 1 is the status expected throughout.
 */
#include "param_file_builder.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace iges {
namespace {

using testing::ParamFileBuilder;
using testing::TempDir;

struct ProgramRun {
    int status = -1; // the exit status, -1 when the program did not exit by itself
    std::string output;
};

// Runs zriges without any display, as a caller in a batch job does.
ProgramRun runZriges(const TempDir& tmp) {
    // Unsetting the variables inside the command leaves the test process's own environment alone.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM TMPDIR='" +
                                tmp.path().string() + "' '" ZRIGES "' 2>&1";
    ProgramRun run;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            run.output += buffer;
        const int status = ::pclose(pipe);
        // WEXITSTATUS has a meaning only when WIFEXITED holds; the check keeps a death by signal
        // from being read as the expected 1.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

TEST(ZrigesProgram, EndsWithStatusOneWhenItWroteNothing) {
    TempDir tmp;
    // The temporary folder is still empty here, so the run fails on the parameter file and has to
    // name it.
    const ProgramRun run = runZriges(tmp);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("IGES_export_data.txt"), std::string::npos) << run.output;
}

TEST(ZrigesProgram, RunsWithoutADisplayAlsoWhenAskedForItsDialog) {
    for (std::uint8_t showProgress : {0, 1}) {
        // Made inside the loop because mkdir would fail on a folder left from the first round.
        TempDir tmp;
        // The folder name carries the effective user id, for example ostrel-1000 for user 1000.
        const std::string folder = tmp.file("ostrel-" + std::to_string(::geteuid()));
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        ParamFileBuilder file;
        testing::WriteFile(folder + "/IGES_export_data.txt",
                           file.head(u"/no/such/file.igs", 1).number(showProgress).bytes());
        const ProgramRun run = runZriges(tmp);
        EXPECT_EQ(run.status, 1) << run.output; // no IGES file to read, but no crash either
    }
}

TEST(ZrigesProgram, AnImportOfAMissingFileSaysSoOnceAndLeavesNoResult) {
    TempDir tmp;
    const std::string folder = tmp.file("ostrel-" + std::to_string(::geteuid()));
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    // A stale result is planted so that the last check proves it was removed, not merely that none
    // was written.
    testing::WriteFile(folder + "/iges_import_curve.xmt_txt", "from an earlier import");
    ParamFileBuilder file;
    testing::WriteFile(folder + "/IGES_export_data.txt",
                       file.head(u"/no/such/file.igs", 1).number<std::uint8_t>(0).bytes());
    const ProgramRun run = runZriges(tmp);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("cannot read /no/such/file.igs"), std::string::npos) << run.output;
    // One newline means one message line: the failure is not reported a second time further up.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_FALSE(std::filesystem::exists(folder + "/iges_import_curve.xmt_txt"));
}

} // namespace
} // namespace iges
