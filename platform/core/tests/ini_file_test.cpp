/*
 * Runs IniFile against real files in a temporary folder. Most tests write raw bytes, or name a
 * path that holds no readable file, and then check what the reads and section lists return. Reads
 * fall back to the caller's default and cut the result to a given length; writing a section
 * replaces that section and keeps the others. LeadingInt, which takes the number at the start of a
 * text, is checked from a table.
 */
#include "platform/core/ini_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace platform {
namespace {

class IniFileTest : public testing::Test {
protected:
    // The bytes may still be in QFile's buffer while the returned object is built; closing `file`
    // on return puts them on disk before the caller's first read.
    IniFile Write(const QByteArray& contents) {
        const QString path = m_dir.filePath("settings.ini");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return IniFile(path);
    }
    QTemporaryDir m_dir;
};

TEST_F(IniFileTest, ReadsValuesOfItsSectionWithoutRegardToCase) {
    const IniFile ini = Write("; comment\n[Other]\nCompany=Wrong\n[settings]\n  company = \"Acme Ltd\" \n"
                              "Language=Eng\nEmpty=\n");
    // The section and key match in any case, blanks around the key and value go, and so do the
    // quotes. The Company under [Other] must not be found.
    EXPECT_EQ(ini.ReadString("SETTINGS", "Company", "Quenmark", 255), "Acme Ltd");
    EXPECT_EQ(ini.ReadString("SETTINGS", "LANGUAGE", "Rus", 9), "Eng");
    // A key with nothing after its "=" has an empty value, so the default is used only when the
    // key is absent.
    EXPECT_EQ(ini.ReadString("SETTINGS", "Empty", "default", 9), "");
    EXPECT_EQ(ini.ReadString("SETTINGS", "Missing", "default", 9), "default");
    EXPECT_EQ(ini.ReadString("Absent", "Company", "Quenmark", 255), "Quenmark");
}

TEST_F(IniFileTest, CutsValuesAndDefaultsToTheirRoom) {
    const IniFile ini = Write("[S]\nKey=0123456789ABC\n");
    // The room is a count of characters with no closing zero taken off: 13 characters cut to 9
    // leave "012345678".
    EXPECT_EQ(ini.ReadString("S", "Key", "", 9), "012345678");
    EXPECT_EQ(ini.ReadString("S", "Other", "abcdefghijk", 3), "abc");
}

TEST_F(IniFileTest, MissingOrUnreadableFileGivesDefaults) {
    const IniFile missing(m_dir.filePath("none.ini"));
    EXPECT_EQ(missing.ReadString("S", "K", "d", 9), "d");
    EXPECT_EQ(missing.ReadInt("S", "K", 768), 768);
    const IniFile folder(m_dir.path()); // a folder, not a file
    EXPECT_EQ(folder.ReadInt("S", "K", 5), 5);
}

TEST(LeadingInt, ReadsTheLeadingNumber) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {{"1024", 1024},
                 {" -12 ", -12},
                 {"+7", 7},
                 {"12px", 12},
                 {"abc", 0},
                 {"", 0},
                 {"99999999999", 2147483647},
                 {"-99999999999", -2147483647 - 1}};
    // Numbers too large for an int stop at its limits. The lowest int is spelled -2147483647 - 1
    // because 2147483648 does not itself fit an int.
    for (const auto& c : cases)
        EXPECT_EQ(LeadingInt(c.text), c.expected) << c.text;
}

TEST_F(IniFileTest, WritingASectionKeepsTheOthersAndReplacesItsKeysWhole) {
    const IniFile ini = Write("; kept\n[A]\nX=1\n[b]\nOld=1\nY=2\n[C]\nZ=3\n");
    EXPECT_EQ(ini.SectionNames(), QStringList({"A", "b", "C"}));
    // "A" and "b" take two places each with their zeros, and the list's own zero makes five. With
    // four, "b" is dropped whole rather than cut.
    EXPECT_EQ(ini.SectionNames(5), QStringList({"A", "b"})) << "A, b and their zeros, then the list's";
    EXPECT_EQ(ini.SectionNames(4), QStringList({"A"}));
    // "B" finds [b]. The section then stands last under its new spelling, and its key Old, absent
    // from the new list, is gone.
    ASSERT_TRUE(ini.WriteSection("B", {{"Y", "5"}, {"New", "x=y"}}));
    EXPECT_EQ(ini.SectionNames(), QStringList({"A", "C", "B"}));
    EXPECT_EQ(ini.ReadInt("B", "Y", 0), 5);
    // Only the first "=" parts the key from the value, so a value may hold one too.
    EXPECT_EQ(ini.ReadString("B", "New", "", 9), "x=y");
    EXPECT_EQ(ini.ReadString("B", "Old", "gone", 9), "gone");
    EXPECT_EQ(ini.ReadInt("C", "Z", 0), 3);
    ASSERT_TRUE(ini.DeleteSection("a"));
    EXPECT_EQ(ini.SectionNames(), QStringList({"C", "B"}));
    // Deleting a section that does not exist counts as success.
    EXPECT_TRUE(ini.DeleteSection("absent"));
}

TEST_F(IniFileTest, AFileThatCannotBeWrittenIsLeftAsItWas) {
    QDir(m_dir.path()).mkdir("folder.ini"); // a folder where the file should be
    const IniFile folder(m_dir.filePath("folder.ini"));
    EXPECT_FALSE(folder.WriteSection("S", {{"K", "1"}}));
    EXPECT_TRUE(folder.SectionNames().isEmpty());
    const IniFile missing(m_dir.filePath("new.ini"));
    EXPECT_TRUE(missing.SectionNames().isEmpty());
    EXPECT_TRUE(missing.WriteSection("S", {{"K", "1"}}));
    EXPECT_EQ(missing.ReadInt("S", "K", 0), 1);
}

} // namespace
} // namespace platform
