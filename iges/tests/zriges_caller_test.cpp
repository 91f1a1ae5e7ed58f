/*
 * Runs the caller script in a shell with a fake translator in place of the real program, and
 * checks both ends of the hand-over: the parameters the translator received, which show up in the
 * captured output, and the files that come back. Each test has its own TMPDIR, apart from the
 * folder for its input or results.
 */
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace iges {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Runs the caller script against the fake translator; what both printed.
std::string runCaller(const TempDir& tmp, const std::string& arguments) {
    // `arguments` reaches the shell as it stands, so a test puts its own quotes round paths. 2>&1
    // sends error text into the same pipe.
    const std::string command = "TMPDIR='" + tmp.path().string() +
                                "' '" ZRIGES_CALLER "' --zriges '" FAKE_ZRIGES "' " + arguments + " 2>&1";
    std::string output;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        EXPECT_EQ(::pclose(pipe), 0) << output;
    }
    return output;
}

TEST(ZrigesCaller, ImportWritesTheParameterFileAndCollectsTheResults) {
    TempDir tmp;
    TempDir out;
    const std::string output = runCaller(tmp, "import /data/Part.igs '" + out.path().string() + "'");
    // One contiguous match, so the order of the lines counts too. The call names no units, and 2
    // is expected.
    EXPECT_NE(output.find("path=/data/Part.igs\ndirection=1\nhasBodies=0\nunits=2\nfitting=1\nstartText=\n"),
              std::string::npos)
        << output;
    // `out` is not the TMPDIR, so the file is found only where the import argument pointed.
    EXPECT_EQ(ReadFile(out.path() / "iges_import_curve.xmt_txt"), "curves\n");
}

TEST(ZrigesCaller, ExportHandsOverTheBodiesAndTheUnits) {
    TempDir tmp;
    TempDir in;
    WriteFile(in.path() / "Bodies.xmt_txt", "the bodies");
    const std::string output =
        runCaller(tmp, "export '" + (in.path() / "Bodies.xmt_txt").string() + "' /data/Out.igs 6");
    EXPECT_NE(output.find("path=/data/Out.igs\ndirection=0\nhasBodies=1\nunits=6\n"), std::string::npos)
        << output;
    EXPECT_NE(output.find("bodies=the bodies\n"), std::string::npos) << output;
}

} // namespace
} // namespace iges
