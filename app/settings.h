#pragma once

#include "platform/core/ini_file.h"

#include <QString>

// Sections and keys of the settings file read at start-up.
namespace settings {
inline constexpr char kSettings[] = "SETTINGS";
inline constexpr char kFixedSize[] = "FIXED_SIZE";
inline constexpr char kCompany[] = "Company";
inline constexpr char kRegistryName[] = "RegistryName";
inline constexpr char kCx[] = "CX";
inline constexpr char kCy[] = "CY";
inline constexpr char kTutor[] = "Tutor";
inline constexpr char kTutorHtm[] = "TutorHTM";
inline constexpr char kVideoPlayer[] = "VideoPlayer";
inline constexpr char kLanguage[] = "Language";
inline constexpr char kMetric[] = "Metric";
inline constexpr char kConfig[] = "Config";

inline constexpr char kDefaultCompany[] = "Quenmark";
inline constexpr char kDefaultRegistryName[] = "Ostrel CAD";
inline constexpr char kDefaultLanguage[] = "Rus";
inline constexpr char kDefaultMetric[] = "1";

// Room, in characters, of each value.
inline constexpr int kNameRoom = 255;
inline constexpr int kPathRoom = 99;
inline constexpr int kShortRoom = 9;
inline constexpr int kConfigRoom = 31;
} // namespace settings

// The registry root: the company key under Software, and the product key under it.
extern QString g_companyName;
extern QString g_registryName;
// Tutorial help file, tutorial start page, video player and session language.
extern QString g_tutorFile;
extern QString g_tutorHtmFile;
extern QString g_videoPlayer;
extern QString g_sessionLanguage;

struct StartupSettings {
    QString company;
    QString registryName;
    int fixedWidth = 0;
    int fixedHeight = 0;
    QString tutor;
    QString tutorHtm;
    QString videoPlayer;
    QString language;
    QString metric;
    QString config;

    bool IsMetric() const { return platform::LeadingInt(metric) != 0; }
};

// Reads the start-up keys with their defaults and rooms; the fixed size defaults to the present one.
StartupSettings ReadStartupSettings(const platform::IniFile& ini, int fixedWidth, int fixedHeight);
