#include "platform/core/ini_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace platform {
namespace {

class IniFileTest : public testing::Test {
protected:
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
    EXPECT_EQ(ini.ReadString("SETTINGS", "Company", "Quenmark", 255), "Acme Ltd");
    EXPECT_EQ(ini.ReadString("SETTINGS", "LANGUAGE", "Rus", 9), "Eng");
    EXPECT_EQ(ini.ReadString("SETTINGS", "Empty", "default", 9), "");
    EXPECT_EQ(ini.ReadString("SETTINGS", "Missing", "default", 9), "default");
    EXPECT_EQ(ini.ReadString("Absent", "Company", "Quenmark", 255), "Quenmark");
}

TEST_F(IniFileTest, CutsValuesAndDefaultsToTheirRoom) {
    const IniFile ini = Write("[S]\nKey=0123456789ABC\n");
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
    for (const auto& c : cases)
        EXPECT_EQ(LeadingInt(c.text), c.expected) << c.text;
}

} // namespace
} // namespace platform
