#pragma once

// Numbers of the program's texts (resources/texts/*.txt).
namespace res {

inline constexpr unsigned IDS_APP_TITLE = 57344;
inline constexpr unsigned IDS_SPLASH_CAPTION = 42471;     // formatted with the window title
inline constexpr unsigned IDS_PROFILE_SET_ASIDE = 43001;  // %1: where the damaged file was kept
inline constexpr unsigned IDS_PROFILE_UNREADABLE = 43002; // %1: the profile's file
inline constexpr unsigned IDS_AUTOSAVE_CAPTION = 43010;
inline constexpr unsigned IDS_AUTOSAVE_FAILED = 43011; // %1: the drawing, %2: why
// Crash recovery.
inline constexpr unsigned IDS_RESTORE_FAILED = 13655;      // %1: the drawing
inline constexpr unsigned IDS_RESTORE_CRASHED = 43020;     // %1: the drawing, %2: its copy
inline constexpr unsigned IDS_RESTORE_COPY_FAILED = 43021; // %1: the drawing, %2: its copy
// The support request and the About box.
inline constexpr unsigned IDS_SUPPORT_FORM_UNREADABLE = 40763; // followed by ":", a line break and the path
inline constexpr unsigned IDS_SUPPORT_SUBJECT = 40764;
inline constexpr unsigned IDS_PRODUCT_VERSION_TYPE = 40766;
inline constexpr unsigned IDS_SUPPORT_SAVED = 43030;     // %1: the request's file, %2: the recipient
inline constexpr unsigned IDS_SUPPORT_NOT_SAVED = 43031; // %1: the folder
inline constexpr unsigned IDS_SUPPORT_FILE_NAME = 43032;
inline constexpr unsigned IDS_SUPPORT_CAPTION = 1400;
inline constexpr unsigned IDS_SUPPORT_INTRO = 43033;
inline constexpr unsigned IDS_ABOUT_VERSION = 43034;   // "<version>" and "<system>" are filled in
inline constexpr unsigned IDS_ABOUT_COPYRIGHT = 43035; // "<year>" is filled in
inline constexpr unsigned IDS_ABOUT_CAPTION = 43036;   // "<program>" is filled in
inline constexpr unsigned IDS_ABOUT_SUPPORT = 43037;

// Window titles of the editions.
inline constexpr unsigned IDS_TITLE_EDB = 2;
inline constexpr unsigned IDS_TITLE_EDD = 3;
inline constexpr unsigned IDS_TITLE_EDA = 4;
inline constexpr unsigned IDS_TITLE_EDC = 5;
inline constexpr unsigned IDS_TITLE_EDH = 9;
inline constexpr unsigned IDS_TITLE_EDI = 10;
inline constexpr unsigned IDS_TITLE_EDH_ADMINISTRATOR = 11;

} // namespace res
