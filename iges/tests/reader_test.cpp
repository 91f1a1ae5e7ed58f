/*
 * Builds small IGES files in memory with IgesText, reads them from bytes, files and a pipe, and
 * checks what the reader leaves behind. Results land in process-wide state: the entity table, the
 * units code and the text of the last error, which the tests look up after a read. The fixture
 * therefore clears the table around each test, and some tests set the units code to 0 before a
 * second read. Sample and ExpectSample belong together: a change to one needs the matching change
 * in the other.
 */
#include "entities/all.h"
#include "iges_reader.h"
#include "iges_text.h"
#include "iges_writer.h"
#include "progress.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace iges;
using iges::testing::IgesText;

class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing here as well as in TearDown keeps out entities left by tests that do not use
        // this fixture.
        DeleteAllEntities(GetEntityCount());
        SetUnitsCode(0);
    }
    void TearDown() override { DeleteAllEntities(GetEntityCount()); }
};

// Two lines, an arc with a transformation matrix, a record of three lines and a point.
IgesText Sample() {
    IgesText t;
    t.Entity(110, "110,0.,0.,0.,1.,2.,3.;");
    t.Entity(124, "124,1.,0.,0.,5.,0.,1.,0.,6.,0.,0.,1.,7.;");
    // The last two arguments are the form and the matrix pointer; 3 is the directory number of the
    // 124 above, the second entity.
    t.Entity(100, "100,0.5,1.,2.,3.,2.,1.,2.;", 0, 3);
    t.Entity(126, "126,3,3,0,0,1,0,0.0000,0.0000,0.0000,0.0000,1.0000,1.0000,1.0000,1.0000,1.0,1.0,1.0,"
                  "1.0,0.,0.,0.,1.,1.,0.,2.,2.,0.,3.,3.,0.,0.,1.,0.,0.,1.;");
    // The first three entities take one parameter line each and the 126 takes three, so the sample
    // does cover a record that runs over several lines.
    EXPECT_EQ(t.parameters.size(), 3u + 3u);
    t.Entity(116, "116,7.,8.,9.;");
    return t;
}

// An entity is numbered by the first of its two directory lines, so five entities give a count of
// 10 and the numbers 1, 3, 5, 7 and 9. A failed ASSERT leaves only this helper; the calling test
// goes on.
void ExpectSample(int count) {
    ASSERT_EQ(count, 5) << GetReadError();
    EXPECT_EQ(GetEntityCount(), 10);
    auto* line = static_cast<cIGES110*>(GetEntity(1));
    ASSERT_EQ(line->GetType(), 110);
    EXPECT_EQ(line->GetEnd(), (IgesPoint{1, 2, 3}));
    auto* arc = static_cast<cIGES100*>(GetEntity(5));
    ASSERT_EQ(arc->GetType(), 100);
    EXPECT_EQ(arc->transformMatrix, 3);
    // The centre comes back with the matrix applied: (1, 2) at height 0.5 moved by (5, 6, 7) is
    // (6, 8, 7.5).
    EXPECT_EQ(arc->GetCentre(), (IgesPoint{6, 8, 7.5}));
    auto* spline = static_cast<cIGES126*>(GetEntity(7));
    ASSERT_EQ(spline->GetType(), 126);
    EXPECT_EQ(spline->K, 3);
    // Upper index 3 and degree 3 need 3 + 3 + 2 = 8 knots, and the four poles give twelve
    // coordinates.
    EXPECT_EQ(AggrReals(spline->knots).size(), 8u);
    EXPECT_EQ(AggrReals(spline->controlPoints), (std::vector<double>{0, 0, 0, 1, 1, 0, 2, 2, 0, 3, 3, 0}));
    EXPECT_DOUBLE_EQ(spline->V1, 1);
    EXPECT_DOUBLE_EQ(spline->ZNORM, 1);
    auto* point = static_cast<cIGES116*>(GetEntity(9));
    EXPECT_DOUBLE_EQ(point->Z, 9);
}

TEST_F(ReaderTest, LineEndsReadAlike) {
    // "" is one stream of 80-column records.
    for (const char* eol : {"\n", "\r\n", "\r\r\n", "\r", ""}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(eol)));
        const std::string bytes = Sample().Bytes(eol);
        EXPECT_EQ(ReadGlobalSectionFromBytes(bytes), 1);
        EXPECT_EQ(GetUnitsCode(), 2);
        EXPECT_EQ(GetGlobalSection().fileName, "a.igs");
        ExpectSample(ReadIgesBytes(bytes));
        // Records are counted, not lines: the 126 counts once though it fills three lines.
        EXPECT_EQ(GetParameterRecordsRead(), 5);
    }
}

TEST_F(ReaderTest, AnEmptyOrNamedUnitsFlagTakesTheUnitParameter15Names) {
    struct Case {
        const char* flag;
        const char* name;
        int32_t code;
    };
    // An empty flag goes by the name, and falls to 1 when the name is empty or unknown. Flag 3
    // also goes by the name but stays 3 when the name is unknown. Flag 2 stands whatever the name
    // says, so inches beside it change nothing.
    const Case cases[] = {
        {"", "2HMM", 2},  {"", "4HINCH", 1}, {"", "", 1},       {"", "3HXYZ", 1},
        {"3", "2HFT", 4}, {"3", "2Hcm", 10}, {"3", "3HXYZ", 3}, {"2", "2HIN", 2},
    };
    const iges::testing::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flag) + " " + c.name);
        IgesText t = Sample();
        // 8 is the length of the text searched for, both outer commas included; the replacement
        // brings its own commas.
        t.global[0].replace(t.global[0].find(",2,2HMM,"), 8, std::string(",") + c.flag + "," + c.name + ",");
        ASSERT_EQ(ReadGlobalSectionFromBytes(t.Bytes()), 1);
        EXPECT_EQ(GetUnitsCode(), c.code);
        // Written back with the code it was read in, it reads back the same.
        ExpectSample(ReadIgesBytes(t.Bytes()));
        IgesFileContents contents;
        contents.unitsCode = GetUnitsCode();
        std::string error;
        ASSERT_TRUE(WriteIgesFile(dir.file("units.igs"), contents, error)) << error;
        // The code from the first read must not be what the next check sees.
        SetUnitsCode(0);
        ASSERT_EQ(ReadGlobalSection(dir.file("units.igs")), 1);
        // A unit the file names only (3) is written as millimetres.
        EXPECT_EQ(GetUnitsCode(), c.code == 3 ? 2 : c.code);
    }
}

// The reader takes the file's bytes into memory, whatever their source tells of their size: a file,
// one whose Start section is longer than the head the Global pass reads first, a pipe (no size).
TEST_F(ReaderTest, FilesAreReadWholeFromEverySource) {
    const iges::testing::TempDir dir;
    IgesText longStart = Sample();
    // A thousand records of 80 columns put the Global section 80000 bytes into the file.
    longStart.start.assign(1000, "a long start section");
    struct Case {
        const char* name;
        std::string bytes;
        bool pipe;
    };
    const Case cases[] = {
        {"a file", Sample().Bytes(), false},
        {"a start section past the head", longStart.Bytes(), false},
        {"a pipe", Sample().Bytes(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(std::string(c.name) + ".igs");
        SetUnitsCode(0);
        if (!c.pipe) {
            iges::testing::WriteFile(path, c.bytes);
            ASSERT_EQ(ReadGlobalSection(path), 1);
            EXPECT_EQ(GetUnitsCode(), 2);
            ExpectSample(ReadIgesFile(path));
            continue;
        }
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        // Opening a pipe waits for its other end, so writing and reading on one thread would block
        // for good. The pipe is read only once, without a Global pass first, because its bytes are
        // gone after a read.
        std::thread writer([&] { iges::testing::WriteFile(path, c.bytes); });
        ExpectSample(ReadIgesFile(path));
        writer.join();
    }
    // A directory exists but has no bytes to read, which must end in a reason and not in an empty
    // success.
    EXPECT_EQ(ReadIgesFile(dir.path().string()), 0);
    EXPECT_EQ(GetReadError(), "cannot read " + dir.path().string());
}

// Another program cutting the file short and writing it again while it is read gives a read that
// succeeds or fails with a reason, never the end of the run.
TEST_F(ReaderTest, AFileCutShortWhileItIsReadNeverEndsTheRun) {
    IgesText t;
    for (int i = 0; i < 4000; ++i)
        t.Entity(110, "110,0.,0.,0.,1.,2.," + std::to_string(i) + ".;");
    const std::string bytes = t.Bytes();
    const iges::testing::TempDir dir;
    const std::string path = dir.file("changing.igs");
    iges::testing::WriteFile(path, bytes);
    // The file flips between its first half and the whole.
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const std::size_t half = bytes.size() / 2;
    std::atomic<bool> reading{true};
    std::thread rewriter([&] {
        while (reading)
            if (::ftruncate(fd, static_cast<off_t>(half)) != 0 ||
                ::pwrite(fd, bytes.data() + half, bytes.size() - half, static_cast<off_t>(half)) < 0)
                break;
    });
    // The checks in this loop are EXPECT and not ASSERT: leaving the test before the join would
    // destroy a running thread object and end the process.
    for (int i = 0; i < 30; ++i) {
        const int count = ReadIgesFile(path);
        // Half a file is no result: either the full 4000 entities come back or 0 with a reason.
        EXPECT_TRUE(count == 4000 || (count == 0 && !GetReadError().empty())) << count;
    }
    // The flag goes down first, or the join would wait forever; the descriptor is closed last
    // because the thread still writes through it.
    reading = false;
    rewriter.join();
    ::close(fd);
}

TEST_F(ReaderTest, AFileWithoutGlobalSectionHasUnitsCodeZero) {
    IgesText t = Sample();
    t.global.clear();
    // A missing Global section is no failure: the call still answers 1, and only the code tells
    // that no unit was given.
    EXPECT_EQ(ReadGlobalSectionFromBytes(t.Bytes()), 1);
    EXPECT_EQ(GetUnitsCode(), 0);
    ExpectSample(ReadIgesBytes(t.Bytes()));
}

TEST_F(ReaderTest, AFileThatDoesNotStartWithStartOrGlobalIsRefused) {
    IgesText t = Sample();
    t.start.clear();
    t.global.clear();
    std::string bytes = t.Bytes();
    // The cut also drops the directory, so the bytes begin with the first parameter record.
    bytes = bytes.substr(bytes.find("110,0."));
    EXPECT_EQ(ReadGlobalSectionFromBytes(bytes), 0);
}

TEST_F(ReaderTest, UnknownTypesAndOrphanRecordsSkipOnlyTheirOwnRecord) {
    IgesText t;
    t.Entity(110, "110,0.,0.,0.,1.,1.,1.;");
    // The separators inside the counted strings belong to the text: 5H takes in A;B;C and 3H takes
    // in X,Y, so neither ends a field or the record.
    t.Entity(406, "406,2,5HA;B;C,3HX,Y;");
    t.Entity(116, "116,1.,2.,3.;");
    // A record whose back pointer names no entity, then one more entity.
    t.parameters.push_back("116,9.,9.,9.;                                                         41");
    t.Entity(116, "116,4.,5.,6.;");
    ASSERT_EQ(ReadIgesBytes(t.Bytes()), 4) << GetReadError();
    // The unknown type keeps its place in the table with type 0, so the numbers of the entities
    // after it do not shift.
    EXPECT_EQ(GetEntity(3)->GetType(), 0);
    EXPECT_DOUBLE_EQ(static_cast<cIGES116*>(GetEntity(5))->Z, 3);
    EXPECT_DOUBLE_EQ(static_cast<cIGES116*>(GetEntity(7))->Z, 6);
    EXPECT_EQ(GetParameterRecordsRead(), 3);
}

TEST_F(ReaderTest, LinesOfOtherWidthsAreLaidOutByTheirSectionColumns) {
    std::string bytes = Sample().Bytes();
    // One data line one blank short, another one blank long.
    const std::size_t d = bytes.find("     110");
    // Dropping a blank moves the rest of the line, section letter and sequence number included,
    // one column to the left.
    bytes.erase(d, 1);
    const std::size_t p = bytes.find("116,7.");
    bytes.insert(p, " ");
    ExpectSample(ReadIgesBytes(bytes));
}

struct RecordingProgress : Progress {
    std::vector<int> positions;
    int range = 0;
    void SetFileRange(int r) override { range = r; }
    void SetEntityRange(int) override {}
    void SetFilePos(int p) override { positions.push_back(p); }
    void SetEntityPos(int) override {}
};

TEST_F(ReaderTest, ProgressRunsInPercentOfTheFile) {
    IgesText t;
    for (int i = 0; i < 200; ++i)
        t.Entity(116, "116,1.,2.,3.;");
    RecordingProgress progress;
    // The reader reports through a process-wide pointer. It has to be taken back before progress
    // leaves its scope, and so the check in between must not return early.
    SetRunProgress(&progress);
    EXPECT_EQ(ReadIgesBytes(t.Bytes()), 200);
    SetRunProgress(nullptr);
    EXPECT_EQ(progress.range, 100);
    ASSERT_FALSE(progress.positions.empty());
    EXPECT_TRUE(std::is_sorted(progress.positions.begin(), progress.positions.end()));
    // One entity in 200 is half a percent, so the reports have no cause to jump over 50.
    EXPECT_NE(std::find(progress.positions.begin(), progress.positions.end(), 50), progress.positions.end());
    EXPECT_EQ(progress.positions.back(), 100);
}

TEST_F(ReaderTest, DamagedFilesFailClearlyAndLeaveNoEntities) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::vector<Case> cases;
    {
        std::string b = Sample().Bytes();
        cases.push_back({"cut in the middle of a record", b.substr(0, b.find("0.,0.,1.,0.,0.,1.;"))});
    }
    {
        std::string b = Sample().Bytes();
        cases.push_back({"cut inside a directory entry", b.substr(0, b.find("     124       0"))});
    }
    {
        std::string b = Sample().Bytes();
        b[b.find("D      3")] = 'X';
        cases.push_back({"a line without its section letter", b});
    }
    {
        IgesText t = Sample();
        t.extra.push_back(std::string(72, ' ') + "D     11");
        cases.push_back({"sections out of order", t.Bytes()});
    }
    {
        IgesText t = Sample();
        t.Entity(116, "116,1.,2.,3.;", 0, 0, 99);
        cases.push_back({"a parameter pointer past the end", t.Bytes()});
    }
    {
        IgesText t;
        // The count asks for a billion poles while five values follow the flags.
        t.Entity(126, "126,1000000000,3,0,0,1,0,0.,0.,0.,0.,1.;");
        cases.push_back({"a count of a billion poles", t.Bytes()});
    }
    {
        IgesText t;
        // The entity has directory number 1 and names 1 as its matrix, a chain that would never
        // end if it were followed.
        t.Entity(110, "110,0.,0.,0.,1.,1.,1.;", 0, 1);
        cases.push_back({"an entity that is its own matrix", t.Bytes()});
    }
    {
        IgesText t;
        // 80H announces eighty characters, but only a few are left in the record.
        t.Entity(308, "308,0,80HSHORT,0;");
        t.Entity(116, "116,1.,2.,3.;");
        cases.push_back({"a string that runs past its record", t.Bytes()});
    }
    // The cases run without clearing in between, so a table count of 0 is the reader's own doing,
    // also where earlier entities of the file were sound.
    for (const Case& c : cases) {
        EXPECT_EQ(ReadIgesBytes(c.bytes), 0) << c.name;
        EXPECT_FALSE(GetReadError().empty()) << c.name;
        EXPECT_EQ(GetEntityCount(), 0) << c.name;
    }
    EXPECT_EQ(ReadIgesFile("/nonexistent/file.igs"), 0);
    EXPECT_EQ(ReadGlobalSection("/nonexistent/file.igs"), 0);
}

} // namespace
