/*
 * Checks the IGES text the writer produces against exact 80-column lines, from single sections and
 * directory entries up to whole files, and reads some of it back with the reader. Entities live in
 * a store outside the tests that writer and reader both use, so the fixture empties and prepares
 * it before each of its tests. A fixed time makes the date field predictable. Global() writes the
 * global section and Lines() cuts the text into records, whose columns 73 to 80 hold the section
 * letter and a sequence number.
 */
#include "entities/all.h"
#include "iges_reader.h"
#include "iges_writer.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace iges;

class WriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Leftovers go before the store is prepared again, because tests expect exact directory
        // numbers: the first entity a test makes must land on entry 3.
        DeleteAllEntities(GetEntityCount());
        DeleteParamStream();
        EnsureEntityStore();
        // tm_year counts from 1900 and tm_mon from 0, so this is 21 December 2026, 13:30:05.
        when.tm_year = 126;
        when.tm_mon = 11;
        when.tm_mday = 21;
        when.tm_hour = 13;
        when.tm_min = 30;
        when.tm_sec = 5;
    }
    void TearDown() override { DeleteAllEntities(GetEntityCount()); }

    // Checks that the line count the writer returns matches the lines it wrote. Units default to
    // code 2, millimetres.
    std::vector<std::string> Global(const std::string& fileName, GlobalTexts texts = {}, int units = 2) {
        std::string out;
        const int n = WriteGlobalSection(out, fileName, texts, units, when);
        std::vector<std::string> lines = Lines(out);
        EXPECT_EQ(static_cast<int>(lines.size()), n);
        return lines;
    }

    // The lines of CRLF-ended text, each checked to be 80 columns.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t end = text.find("\r\n", at);
            EXPECT_NE(end, std::string::npos);
            lines.push_back(text.substr(at, end - at));
            EXPECT_EQ(lines.back().size(), 80u) << lines.back();
            at = end + 2;
        }
        return lines;
    }

    // Zeroed, so the tm fields SetUp leaves alone have defined values.
    std::tm when{};
};

TEST_F(WriterTest, StartLine) {
    struct Case {
        std::optional<std::string> text;
        std::string line;
    };
    const std::string eighty(80, 'x');
    // No text gives the default line, short text is padded to column 72 and long text is cut
    // there. In the last case a two-byte UTF-8 character would start in column 72 and end in 73,
    // so a blank takes its place rather than half a character.
    const Case cases[] = {
        {std::nullopt, "-==*** IGES character data file generated with Vintrell utility ***==-  S      1"},
        {"short", "short" + std::string(67, ' ') + "S      1"},
        {eighty, std::string(72, 'x') + "S      1"},
        {std::string(71, 'a') + "\xC3\xA9", std::string(71, 'a') + std::string(1, ' ') + "S      1"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(WriteStartSection(out, c.text), 1);
        EXPECT_EQ(out, c.line + "\r\n");
    }
}

TEST_F(WriterTest, GlobalSectionLayout) {
    const std::vector<std::string> lines =
        Global("C:\\Parts\\bracket.igs", {"Ostrel", "12.0", "", "", ""}, 10);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], ",,,11Hbracket.igs," + std::string(54, ' ') + "G      1");
    std::string all;
    for (const std::string& l : lines)
        all += l.substr(0, 72);
    EXPECT_NE(all.find("  6HOstrel,  4H12.0,32,38,09,38,15,  7HUnknown,1.0,10,2HCM,"), std::string::npos);
    EXPECT_NE(all.find("1,,13H261221.133005,"), std::string::npos);
    EXPECT_NE(all.find("0.000001,10.000000,"), std::string::npos);
    // The search starts at index 71 to step over the sequence field, finds the closing semicolon
    // and takes the five characters ending there.
    EXPECT_EQ(lines.back().substr(lines.back().find_last_not_of(' ', 71) - 4, 5), "10,0;");
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].substr(72),
                  "G" + std::string(7 - std::to_string(i + 1).size(), ' ') + std::to_string(i + 1));
}

TEST(WriterUnits, UnitsTextByCode) {
    // Codes 3, 0 and 12 all fall back to the millimetre text.
    const std::pair<int, const char*> cases[] = {
        {1, "1.0,1,2HIN,"},  {2, "1.0,2,2HMM,"},   {3, "1.0,2,2HMM,"},    {4, "1.0,4,2HFT,"},
        {5, "1.0,5,2HMI,"},  {6, "1.0,6,1HM,"},    {7, "1.0,7,2HKM,"},    {8, "1.0,8,3HMIL,"},
        {9, "1.0,9,2HUM,"},  {10, "1.0,10,2HCM,"}, {11, "1.0,11,3HUIN,"}, {0, "1.0,2,2HMM,"},
        {12, "1.0,2,2HMM,"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_STREQ(UnitsText(code), text) << code;
}

TEST_F(WriterTest, AStringEndingInColumn71PutsItsCommaIn72) {
    const std::string system(67, 's');
    const std::vector<std::string> lines = Global("a.igs", {system, "v", "", "", ""});
    EXPECT_EQ(lines[1], " 67H" + system + ",G      2");
    EXPECT_EQ(lines[2].substr(0, 5), "  1Hv");
}

TEST_F(WriterTest, LongStringsAndNamesRunOnWithinSeventyTwoColumns) {
    // Both the 94-character file name and the 150-character author are longer than one line's 72
    // columns, so each has to continue on the next and still read back unbroken.
    const std::string name = "/home/draftsman/projects/" + std::string(90, 'n') + ".igs";
    const std::string author(150, 'a');
    const std::vector<std::string> lines = Global(name, {"", "", "", author, ""});
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        char tail[16];
        std::snprintf(tail, sizeof tail, "G%7d\r\n", static_cast<int>(i + 1));
        text += lines[i].substr(0, 72) + tail;
    }
    // A directory line follows so that the reader meets the end of the global section.
    text += std::string(72, ' ') + "D      1\r\n";
    ASSERT_EQ(ReadGlobalSectionFromBytes(text), 1);
    EXPECT_EQ(GetGlobalSection().fileName, std::string(90, 'n') + ".igs");
    EXPECT_EQ(GetGlobalSection().author, author);
    EXPECT_EQ(GetGlobalSection().nativeSystemId, "Unknown");
    EXPECT_EQ(GetGlobalSection().unitsFlag, 2);
    EXPECT_DOUBLE_EQ(GetGlobalSection().minResolution, 1e-6);
}

TEST_F(WriterTest, DirectoryEntryLines) {
    auto* line = static_cast<cIGES110*>(NewEntityByType(110));
    line->color = -7;
    line->level = 4;
    line->blankStatus = 1;
    line->form = 2;
    line->label = {'L', 'I', 'N', 'E', ' ', ' ', ' ', ' '};
    line->subscript = 3;
    ParamStream s;
    // Sizing comes before the entry is written, since the entry holds the first parameter line (1)
    // and the parameter line count (2).
    line->SizeParameterLines(s);
    std::string out;
    line->WriteDirectoryEntry(out);
    // blankStatus 1 becomes the leading 01 of the eight-digit status, which directly follows the 0
    // of the field before it.
    EXPECT_EQ(out, "     110       1       0       0       4       0       0       001000000D      3\r\n"
                   "     110       0      -7       2       2       0       0LINE           3D      4\r\n");
}

TEST_F(WriterTest, DefaultViewOnlyFile) {
    iges::testing::TempDir dir;
    const auto path = dir.path() / "view_only.igs";
    std::string error;
    ASSERT_TRUE(WriteIgesFile(path.string(), {}, when, error)) << error;
    const std::vector<std::string> lines = Lines(iges::testing::ReadFile(path));
    ASSERT_GE(lines.size(), 7u);
    // Besides the global lines there are five: one start, two directory, one parameter and one
    // terminate. Hence the directory begins at index 1 + g and the parameters at 3 + g.
    const int g = static_cast<int>(lines.size()) - 5;
    EXPECT_EQ(lines[0].substr(72), "S      1");
    EXPECT_EQ(lines[1 + g].substr(0, 8), "     410");
    EXPECT_EQ(lines[3 + g],
              "410,1,1.0000000000e+000,0,0,0,0,0,0;" + std::string(28, ' ') + "       1P      1");
    char t[100];
    // The terminate line repeats the last number of each section in 8 columns apiece; 32 columns
    // plus 40 blanks reach column 72.
    std::snprintf(t, sizeof t, "S      1G%7dD      2P      1%40sT      1", g, "");
    EXPECT_EQ(lines.back(), t);

    ASSERT_EQ(ReadIgesFile(path.string()), 1) << GetReadError();
    EXPECT_EQ(GetEntity(1)->GetType(), 410);
}

TEST_F(WriterTest, FilesAreWrittenWholeOrNotAtAll) {
    iges::testing::TempDir temp;
    const auto& dir = temp.path();
    const auto path = dir / "out.igs";
    std::string error;
    // The missing folder makes the write fail with a message. It must not be created either, or
    // the count of directory entries below would be 2.
    EXPECT_FALSE(WriteIgesFile((dir / "missing" / "out.igs").string(), {}, when, error));
    EXPECT_FALSE(error.empty());
    iges::testing::WriteFile(path, "old");
    ASSERT_TRUE(WriteIgesFile(path.string(), {}, when, error));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
        ++files;
    EXPECT_EQ(files, 1u); // no temporary file left beside it
    // Far more than the 3 bytes of "old", so the earlier content was really replaced.
    EXPECT_GT(std::filesystem::file_size(path), 400u);
}

} // namespace
