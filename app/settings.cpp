/*
 * Defines the program-wide start-up strings and reads the settings file into a struct; the reader
 * leaves those globals untouched.
 */
#include "app/settings.h"

QString g_companyName;
QString g_registryName;
QString g_tutorFile;
QString g_tutorHtmFile;
QString g_videoPlayer;
QString g_sessionLanguage;

StartupSettings ReadStartupSettings(const platform::IniFile& ini, int fixedWidth, int fixedHeight) {
    using namespace settings;
    StartupSettings s;
    s.company = ini.ReadString(kSettings, kCompany, kDefaultCompany, kNameRoom);
    s.registryName = ini.ReadString(kSettings, kRegistryName, kDefaultRegistryName, kNameRoom);
    // Width and height fall back separately, so a file with only CX still keeps the caller's
    // height.
    s.fixedWidth = ini.ReadInt(kFixedSize, kCx, fixedWidth);
    s.fixedHeight = ini.ReadInt(kFixedSize, kCy, fixedHeight);
    s.tutor = ini.ReadString(kSettings, kTutor, "", kPathRoom);
    s.tutorHtm = ini.ReadString(kSettings, kTutorHtm, "", kPathRoom);
    s.videoPlayer = ini.ReadString(kSettings, kVideoPlayer, "", kPathRoom);
    s.language = ini.ReadString(kSettings, kLanguage, kDefaultLanguage, kShortRoom);
    // Stays text here; IsMetric takes its leading number later, so the default "1" means metric.
    s.metric = ini.ReadString(kSettings, kMetric, kDefaultMetric, kShortRoom);
    s.config = ini.ReadString(kSettings, kConfig, "", kConfigRoom);
    return s;
}
