/*
 * Checks the callbacks through which the modeller reads and writes its files and gets memory,
 * along with the helpers that build file names and headers. A file is opened under a guise and a
 * format, which yields a stream id; reads, writes and the close then use that id, and each call
 * reports through ifail. A written file takes its final name when it is closed. The open streams
 * and the start count are shared by the process, so the fixture pairs a start with a stop around
 * each of its tests.
 */
#include "frustrum.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace iges {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

constexpr int kTransmit = PK_FRU_guise_transmit;
constexpr int kText = PK_FRU_format_text;

TEST(FrustrumFileName, LowerCasesTheNamePartAndAddsExtensionAndSuffix) {
    struct Case {
        int guise;
        int format;
        std::string key;
        std::string name;
    };
    // The part after the last separator is lower-cased, then the guise's extension and the
    // format's suffix are added: /Tmp/Work/Jrn keeps its folder and becomes jrn, .jnl and _txt. A
    // key that already ends in them gets no second set. Guises without an extension, such as
    // rollback or 42, get the suffix alone, and a schema is placed in SCHEMA under the program
    // folder.
    const Case cases[] = {
        {kTransmit, kText, "/Tmp/Work/My.xmt_txt", "/Tmp/Work/my.xmt_txt"},
        {PK_FRU_guise_unknown, kText, "/Tmp/IGES_import_curve.xmt_txt", "/Tmp/iges_import_curve.xmt_txt"},
        {PK_FRU_guise_journal, kText, "/Tmp/Work/Jrn", "/Tmp/Work/jrn.jnl_txt"},
        {PK_FRU_guise_snapshot, PK_FRU_format_binary, "C:\\Data\\Snap", "C:\\Data\\snap.snp_bin"},
        {PK_FRU_guise_rollback, kText, "Roll", "roll_txt"},
        {PK_FRU_guise_licence, 7, "/a/Lic", "/a/lic.lnc"},
        {PK_FRU_guise_transmit_partition, kText, "/a/P", "/a/p.xmp_txt"},
        {PK_FRU_guise_transmit_deltas, PK_FRU_format_binary, "/a/D", "/a/d.xmd_bin"},
        {42, kText, "/a/Odd", "/a/odd_txt"},
        {PK_FRU_guise_schema, kText, "SCH_1200", "/opt/Prog/SCHEMA/sch_1200.sch_txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrustrumFileName(c.guise, c.format, c.key, "/opt/Prog"), c.name) << c.key;
}

TEST(FrustrumHeader, HasItsTwentyOneLinesExactly) {
    // Each field that ends in a semicolon gets its own line under **PART2;, and the rest, here the
    // word dropped, is left out. The date is given as day, month, year, and month 10 is written as
    // oct.
    const std::string header = FrustrumHeader(
        {kTransmit, kText, "/tmp/K.xmt_txt", "/tmp/k.xmt_txt", "PART2A=1;PART2B=two;dropped", {5, 10, 2026}});
    std::vector<std::string> lines;
    std::istringstream in(header);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    const std::vector<std::string> expected{
        "**ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz**************************",
        "**PARASOLID !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~0123456789**************************",
        "**PART1;",
        "MC=x86;",
        "MC_MODEL=AMD_X64;",
        "MC_ID=unknown;",
        "OS=MS_WINDOWS;",
        "OS_RELEASE=unknown;",
        "FRU=Quenmark, Ltd.;",
        "APPL=Ostrel Parametric CAD v.12.0;",
        "SITE=unknown;",
        "USER=unknown;",
        "FORMAT=text;",
        "GUISE=transmit;",
        "KEY=/tmp/K.xmt_txt;",
        "FILE=/tmp/k.xmt_txt;",
        "DATE=5-oct-2026;",
        "**PART2;",
        "PART2A=1;",
        "PART2B=two;",
        "**PART3;",
        "**END_OF_HEADER*****************************************************************",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(lines[0].size(), 80u);
    EXPECT_EQ(lines[1].size(), 80u);
    EXPECT_EQ(lines.back().size(), 80u);
    EXPECT_EQ(header.find('\r'), std::string::npos);
    // getline returns the last line alike with or without a final newline, so the comparison above
    // can't tell and this check is needed.
    EXPECT_EQ(header.back(), '\n');
}

// A fixed header date makes the written headers predictable. TearDown calls fstop once, so a test
// must end with exactly one start outstanding. As a member, dir is destroyed after TearDown, so
// the folder is still there when fstop drops files left open.
class Frustrum : public ::testing::Test {
protected:
    void SetUp() override {
        fstart(&ifail);
        ASSERT_EQ(ifail, PK_FRU_ok);
        frustrum_testing::SetHeaderDate(HeaderDate{5, 10, 2026});
    }
    void TearDown() override {
        frustrum_testing::SetHeaderDate(std::nullopt);
        int stopped = 0;
        fstop(&stopped);
    }

    int openWrite(const std::string& key, int guise = kTransmit, int format = kText) {
        int id = 0;
        // The id starts at 0, so a -1 seen by a test was set by the callback itself.
        ffopwr(guise, format, key.data(), static_cast<int>(key.size()), "P2=1;", 5, &id, &ifail);
        return id;
    }
    int openRead(const std::string& key, int skip = PK_FRU_header_skip, int guise = kTransmit,
                 int format = kText) {
        int id = 0;
        ffoprd(guise, format, key.data(), static_cast<int>(key.size()), skip, &id, &ifail);
        return id;
    }
    void write(int id, std::string_view bytes, int guise = kTransmit) {
        ffwrit(guise, id, static_cast<int>(bytes.size()), bytes.data(), &ifail);
    }
    void close(int id, int action = PK_FRU_close_normal) { ffclos(kTransmit, id, action, &ifail); }
    // Returns just the bytes that were read, with the newline if there was one; in text files a
    // read ends after a newline or after max bytes.
    std::string readLine(int id, int max = 256) {
        std::string buffer(max, '\0');
        int count = 0;
        ffread(kTransmit, id, max, buffer.data(), &count, &ifail);
        return buffer.substr(0, count);
    }

    int ifail = -1;
    TempDir dir;
};

TEST_F(Frustrum, WrittenFileAppearsOnCloseWithItsHeaderAndReadsBackPastIt) {
    const std::string key = dir.file("Part.xmt_txt");
    const int id = openWrite(key);
    ASSERT_EQ(ifail, PK_FRU_ok);
    EXPECT_EQ(id, 1);
    write(id, "body line 1\n");
    write(id, "2");
    EXPECT_EQ(ifail, PK_FRU_ok);
    EXPECT_FALSE(fs::exists(dir.file("part.xmt_txt"))) << "not before it is closed";
    close(id);
    EXPECT_EQ(ifail, PK_FRU_ok);
    // One entry in the folder means that nothing used while writing is left beside the finished
    // file.
    EXPECT_EQ(std::vector(fs::directory_iterator(dir.path()), fs::directory_iterator()).size(), 1u);

    const std::string written = ReadFile(dir.file("part.xmt_txt"));
    // KEY keeps the spelling that was passed in, while FILE has the lower-cased name.
    EXPECT_NE(written.find("KEY=" + key + ";\nFILE=" + dir.file("part.xmt_txt") + ";\nDATE=5-oct-2026;\n"),
              std::string::npos);
    EXPECT_NE(written.find("**PART2;\nP2=1;\n**PART3;\n"), std::string::npos);

    const int in = openRead(key);
    ASSERT_EQ(ifail, PK_FRU_ok);
    EXPECT_EQ(readLine(in), "body line 1\n");
    // The file ends in 2 without a newline. Asking for one byte returns it, and the next read
    // comes back empty with the end-of-file code.
    EXPECT_EQ(readLine(in, 1), "2");
    EXPECT_EQ(readLine(in), "");
    EXPECT_EQ(ifail, PK_FRU_end_of_file);
    close(in);
}

TEST_F(Frustrum, BinaryFilesPassEveryByte) {
    const std::string key = dir.file("b");
    // The length 7 is needed because the data starts with a zero byte, and the literal is split
    // because \xff would otherwise take in the letters abc as further hex digits.
    const std::string bytes("\0\n\r\xff"
                            "abc",
                            7);
    int id = openWrite(key, PK_FRU_guise_snapshot, PK_FRU_format_binary);
    // These calls go to the callbacks directly because close and readLine are tied to kTransmit,
    // and a read under another guise than the stream's is refused.
    ffwrit(PK_FRU_guise_snapshot, id, static_cast<int>(bytes.size()), bytes.data(), &ifail);
    ffclos(PK_FRU_guise_snapshot, id, PK_FRU_close_normal, &ifail);
    id = openRead(key, PK_FRU_header_skip, PK_FRU_guise_snapshot, PK_FRU_format_binary);
    ASSERT_EQ(ifail, PK_FRU_ok);
    std::string buffer(16, '?');
    int count = 0;
    ffread(PK_FRU_guise_snapshot, id, 16, buffer.data(), &count, &ifail);
    EXPECT_EQ(buffer.substr(0, count), bytes);
}

TEST_F(Frustrum, AFileWithoutHeaderIsReadFromItsFirstByte) {
    WriteFile(dir.file("plain.xmt_txt"), "first\nsecond\n");
    // Skipping is asked for, but the first line doesn't open a header, so it must come back as
    // data.
    const int id = openRead(dir.file("plain.xmt_txt"));
    ASSERT_EQ(ifail, PK_FRU_ok);
    EXPECT_EQ(readLine(id), "first\n");
}

TEST_F(Frustrum, HeaderSkippingKeepsTheFileValueForLaterHeaders) {
    // Reading a header remembers its FILE value, and headers written later carry it in place of
    // their own path: out.xmt_txt ends up naming C:\Orig\in.xmt_txt.
    WriteFile(dir.file("in.xmt_txt"),
              FrustrumHeader({kTransmit, kText, "k", "C:\\Orig\\in.xmt_txt", "", {1, 1, 2020}}) + "data\n");
    const int in = openRead(dir.file("in.xmt_txt"));
    ASSERT_EQ(ifail, PK_FRU_ok);
    EXPECT_EQ(readLine(in), "data\n");
    close(in);

    const int out = openWrite(dir.file("out.xmt_txt"));
    close(out);
    EXPECT_NE(ReadFile(dir.file("out.xmt_txt")).find("\nFILE=C:\\Orig\\in.xmt_txt;\n"), std::string::npos);
}

TEST_F(Frustrum, AHeaderWithoutItsEndFailsAndFreesTheStream) {
    // The first 300 bytes hold the two opening lines, 81 bytes each with the newline, and reach
    // only into part 1, so the end mark is missing. The next open gets id 1, which shows that the
    // failed one gave its stream back.
    WriteFile(dir.file("cut.xmt_txt"),
              FrustrumHeader({kTransmit, kText, "k", "f", "", {1, 1, 2020}}).substr(0, 300));
    const int id = openRead(dir.file("cut.xmt_txt"));
    EXPECT_EQ(ifail, PK_FRU_end_of_file);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(openWrite(dir.file("next.xmt_txt")), 1);
}

TEST_F(Frustrum, ThirtyThirdOpenFailsAndAFreedIdIsReused) {
    std::vector<int> ids;
    for (int i = 0; i < kMaxOpenFiles; ++i) {
        ids.push_back(openWrite(dir.file("f" + std::to_string(i) + ".xmt_txt")));
        ASSERT_EQ(ifail, PK_FRU_ok);
        EXPECT_EQ(ids.back(), i + 1);
    }
    EXPECT_EQ(openWrite(dir.file("extra.xmt_txt")), -1);
    EXPECT_EQ(ifail, PK_FRU_too_many_files);
    // Reading and writing share one set of ids. f0 is still open and not yet under its final name,
    // so this code also shows that the limit is checked before the file is looked for.
    EXPECT_EQ(openRead(dir.file("f0.xmt_txt")), -1);
    EXPECT_EQ(ifail, PK_FRU_too_many_files);
    write(ids[31], "still open\n");
    EXPECT_EQ(ifail, PK_FRU_ok);

    close(5);
    EXPECT_EQ(ifail, PK_FRU_ok);
    EXPECT_EQ(openWrite(dir.file("again.xmt_txt")), 5);
    EXPECT_EQ(ifail, PK_FRU_ok);
}

TEST_F(Frustrum, CloseWithAbortLeavesNoFile) {
    // Any action but abort keeps the file, 0 and 3 included. Abort leaves the folder empty, so the
    // older file of the same name is gone too.
    for (int action : {PK_FRU_close_abort, PK_FRU_close_normal, 0, 3}) {
        WriteFile(dir.file("old.xmt_txt"), "an older file\n");
        const int id = openWrite(dir.file("old.xmt_txt"));
        write(id, "new\n");
        close(id, action);
        EXPECT_EQ(ifail, PK_FRU_ok);
        EXPECT_EQ(fs::exists(dir.file("old.xmt_txt")), action != PK_FRU_close_abort) << action;
        EXPECT_EQ(std::vector(fs::directory_iterator(dir.path()), fs::directory_iterator()).size(),
                  action == PK_FRU_close_abort ? 0u : 1u);
    }
}

TEST_F(Frustrum, AFileStillOpenAtTheLastStopIsDropped) {
    const int id = openWrite(dir.file("unfinished.xmt_txt"));
    write(id, "half\n");
    int inner = -1;
    // Starts are counted: the inner stop leaves the stream usable, and the outer one drops the
    // unfinished file along with its data. The extra start at the end is needed because fstop
    // fails when nothing is started.
    fstart(&inner);
    fstop(&inner); // not the last stop
    write(id, "more\n");
    EXPECT_EQ(ifail, PK_FRU_ok);
    fstop(&ifail);
    EXPECT_EQ(ifail, PK_FRU_ok);
    EXPECT_TRUE(fs::is_empty(dir.path()));
    fstart(&ifail); // for TearDown
}

TEST_F(Frustrum, RefusesWhatDoesNotMatchItsStream) {
    const int out = openWrite(dir.file("w.xmt_txt"));
    WriteFile(dir.file("r.xmt_txt"), "x\n");
    const int in = openRead(dir.file("r.xmt_txt"));
    char buffer[8];
    // Starts at 7 so that the check at the end shows the refused reads set it to 0.
    int count = 7;
    struct Case {
        const char* what;
        std::function<void(int*)> call;
        int code;
    };
    const Case cases[] = {
        {"read a write stream", [&](int* f) { ffread(kTransmit, out, 8, buffer, &count, f); },
         PK_FRU_failure},
        {"read another guise", [&](int* f) { ffread(PK_FRU_guise_journal, in, 8, buffer, &count, f); },
         PK_FRU_failure},
        {"write a read stream", [&](int* f) { ffwrit(kTransmit, in, 1, "x", f); }, PK_FRU_failure},
        {"write another guise", [&](int* f) { ffwrit(PK_FRU_guise_journal, out, 1, "x", f); },
         PK_FRU_failure},
        {"write an unknown stream", [&](int* f) { ffwrit(kTransmit, 17, 1, "x", f); }, PK_FRU_failure},
        {"close an unknown stream", [&](int* f) { ffclos(kTransmit, 17, PK_FRU_close_normal, f); },
         PK_FRU_bad_stream},
        {"open a missing file",
         [&](int* f) {
             int id;
             ffoprd(kTransmit, kText, "/no/such", 8, 1, &id, f);
         },
         PK_FRU_open_read_failed},
        {"create in a missing folder",
         [&](int* f) {
             int id;
             ffopwr(kTransmit, kText, "/no/such", 8, "", 0, &id, f);
         },
         PK_FRU_open_write_failed},
    };
    for (const Case& c : cases) {
        int code = -1;
        c.call(&code);
        EXPECT_EQ(code, c.code) << c.what;
    }
    EXPECT_EQ(count, 0);
}

TEST_F(Frustrum, NeverFollowsASymbolicLink) {
    WriteFile(dir.file("target"), "precious\n");
    // The link has the exact name that both opens work out from the key, so they meet the link
    // itself and must refuse it.
    fs::create_symlink(dir.file("target"), dir.file("link.xmt_txt"));
    EXPECT_EQ(openWrite(dir.file("link.xmt_txt")), -1);
    EXPECT_EQ(ifail, PK_FRU_open_write_failed);
    EXPECT_EQ(openRead(dir.file("link.xmt_txt")), -1);
    EXPECT_EQ(ifail, PK_FRU_open_read_failed);
    EXPECT_EQ(ReadFile(dir.file("target")), "precious\n");
}

// Runs outside the fixture, so it needs every earlier start to have been matched by a stop. The
// made-up address in memory is not used as one; it shows that a failed fmallo sets the pointer to
// null.
TEST(FrustrumNotStarted, EveryCallButStartAndAbortFails) {
    int ifail = -1;
    char* memory = reinterpret_cast<char*>(1);
    int id = 0;
    int count = 0;
    char buffer[4];
    const std::function<void()> calls[] = {
        [&] { fstop(&ifail); },
        [&] { fmallo(16, &memory, &ifail); },
        [&] { fmfree(16, nullptr, &ifail); },
        [&] { ffoprd(kTransmit, kText, "k", 1, 1, &id, &ifail); },
        [&] { ffopwr(kTransmit, kText, "k", 1, "", 0, &id, &ifail); },
        [&] { ffclos(kTransmit, 1, 1, &ifail); },
        [&] { ffread(kTransmit, 1, 4, buffer, &count, &ifail); },
        [&] { ffwrit(kTransmit, 1, 1, "x", &ifail); },
    };
    for (const auto& call : calls) {
        // Reset before each call so that the code of the previous one can't pass for its result.
        ifail = -1;
        call();
        EXPECT_EQ(ifail, PK_FRU_failure);
    }
    EXPECT_EQ(memory, nullptr);
    fabort(&ifail);
    EXPECT_EQ(ifail, PK_FRU_ok);
}

TEST_F(Frustrum, HandsOutAndTakesBackMemory) {
    char* memory = nullptr;
    fmallo(64, &memory, &ifail);
    ASSERT_EQ(ifail, PK_FRU_ok);
    ASSERT_NE(memory, nullptr);
    // Touches the last of the 64 bytes asked for.
    memory[63] = 'x';
    fmfree(64, memory, &ifail);
    EXPECT_EQ(ifail, PK_FRU_ok);
    fmallo(-1, &memory, &ifail);
    EXPECT_EQ(ifail, PK_FRU_no_memory);
}

} // namespace
} // namespace iges
