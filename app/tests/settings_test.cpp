/*
 * Each case points an IniFile at a path in a temporary directory, reads it with a fallback width
 * and height, and compares the fields of the StartupSettings that come back. The first test covers
 * input without usable keys, where ExpectDefaults holds the expected fallbacks. The second covers
 * values that are present, some too long and one not numeric.
 */
#include "app/settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SettingsTest : public testing::Test {
protected:
    platform::IniFile Write(const QByteArray& contents) {
        QFile file(m_dir.filePath("ostrel.ini"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        // QFile buffers small writes; its destructor flushes them after this return value has been
        // built.
        return platform::IniFile(file.fileName());
    }
    QTemporaryDir m_dir;
};

void ExpectDefaults(const StartupSettings& s, int width, int height) {
    EXPECT_EQ(s.company, "Quenmark");
    EXPECT_EQ(s.registryName, "Ostrel CAD");
    EXPECT_EQ(s.fixedWidth, width);
    EXPECT_EQ(s.fixedHeight, height);
    EXPECT_EQ(s.tutor, "");
    EXPECT_EQ(s.tutorHtm, "");
    EXPECT_EQ(s.videoPlayer, "");
    EXPECT_EQ(s.language, "Rus");
    EXPECT_TRUE(s.IsMetric());
    EXPECT_EQ(s.config, "");
}

TEST_F(SettingsTest, MissingFileOrKeysGiveTheDefaults) {
    ExpectDefaults(ReadStartupSettings(platform::IniFile(m_dir.filePath("none.ini")), 1024, 768), 1024, 768);
    ExpectDefaults(ReadStartupSettings(Write("[SETTINGS]\nOther=1\n[FIXED_SIZE]\n"), 800, 600), 800, 600);
    // Here the path names a directory, which gives the defaults just like a missing file.
    ExpectDefaults(ReadStartupSettings(platform::IniFile(m_dir.path()), 1024, 768), 1024, 768);
}

TEST_F(SettingsTest, ValuesAreReadAndCutToTheirRoom) {
    const QByteArray longName(300, 'n');
    const QByteArray longPath(150, 'p');
    const StartupSettings s = ReadStartupSettings(
        Write("[SETTINGS]\nCompany=" + longName + "\nRegistryName=Acme CAD\nTutor=" + longPath +
              "\nTutorHTM=" + longPath + "\nVideoPlayer=" + longPath +
              "\nLanguage=English-UK\nMetric=0\nConfig=" + QByteArray(40, 'c') +
              "\n[FIXED_SIZE]\nCX=1280\nCY=abc\n"),
        1024, 768);
    EXPECT_EQ(s.company, QString(255, 'n'));
    EXPECT_EQ(s.registryName, "Acme CAD");
    EXPECT_EQ(s.tutor, QString(99, 'p'));
    EXPECT_EQ(s.tutorHtm, QString(99, 'p'));
    EXPECT_EQ(s.videoPlayer, QString(99, 'p'));
    // English-UK has ten characters and nine are kept.
    EXPECT_EQ(s.language, "English-U");
    EXPECT_FALSE(s.IsMetric());
    EXPECT_EQ(s.config, QString(31, 'c'));
    EXPECT_EQ(s.fixedWidth, 1280);
    // Unusable text is not a missing key: CY=abc gives 0, not the 768 passed in.
    EXPECT_EQ(s.fixedHeight, 0);
}

} // namespace
