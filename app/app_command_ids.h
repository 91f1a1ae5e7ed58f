/*
 * Gives names to the numbers by which the command table, the handlers and the windows they send to
 * refer to the same command, and to the help contexts set while some dialogs are open. Two
 * commands must not share a number. 0 must stay free as well, because a row with code 0 ends the
 * command table.
 */
#pragma once

// Command ids of the application's own commands.
namespace cmd {
inline constexpr unsigned ID_OPEN = 1001;
inline constexpr unsigned ID_EXIT = 1019;
inline constexpr unsigned ID_SAVE = 1029;
inline constexpr unsigned ID_DOCUMENT_ACCESS_WIZARD = 1045;
inline constexpr unsigned ID_MACRO = 1047;
inline constexpr unsigned ID_SUPPORT_REQUEST = 1048;
inline constexpr unsigned ID_CHECK_LINKS = 1053;
inline constexpr unsigned ID_NEW_WINDOW = 1059;
inline constexpr unsigned ID_PROFILE_DEFAULT = 1060;
inline constexpr unsigned ID_PROFILE_CUSTOMIZE = 1061;
inline constexpr unsigned ID_TILE_HORIZONTAL = 1062;
inline constexpr unsigned ID_CASCADE = 1063;
inline constexpr unsigned ID_NEW_FROM_PROTOTYPE_1 = 1064;
inline constexpr unsigned ID_NEW = 1065;
inline constexpr unsigned ID_START_PAGE = 1068;
inline constexpr unsigned ID_NEW_FROM_PROTOTYPE = 1072;
inline constexpr unsigned ID_PENDING_OPEN = 1074;
inline constexpr unsigned ID_TILE_VERTICAL = 1092;
inline constexpr unsigned ID_SAVE_AS = 1093;
inline constexpr unsigned ID_WORKSPACE_ATTACH = 1109;
inline constexpr unsigned ID_CUSTOMIZE = 1111;
inline constexpr unsigned ID_WORKSPACE_NEW = 1119;
inline constexpr unsigned ID_WORKSPACE_SAVE = 1120;
inline constexpr unsigned ID_WORKSPACE_1127 = 1127;
// The table turns this into ID_WORKSPACE_SAVE on the way to the library browser, which therefore
// sees 1120 and not 1139.
inline constexpr unsigned ID_WORKSPACE_SAVE_AT_CARET = 1139;
// The ten ids must follow one another: the table forms them as ID_PROFILE_1 + 0 to + 8 and takes
// ID_PROFILE_10 for the last, 1190 + 9 = 1199.
inline constexpr unsigned ID_PROFILE_1 = 1190; // 1190-1199: profiles 1-10
inline constexpr unsigned ID_PROFILE_10 = 1199;
inline constexpr unsigned ID_CLOSE_DOCUMENT = 1200;
inline constexpr unsigned ID_SAVE_ALL = 1201;
inline constexpr unsigned ID_ANNOTATION_MODULE = 1203;
inline constexpr unsigned ID_CLOSE_ALL = 1204;
inline constexpr unsigned ID_FEA_HELP = 1205;
inline constexpr unsigned ID_LIBRARY_WINDOW = 1243;
inline constexpr unsigned ID_FOLDER_WINDOW = 1244;
inline constexpr unsigned ID_WORKSPACE_1249 = 1249;
inline constexpr unsigned ID_CONSTRUCTION_BASE = 1255;
inline constexpr unsigned ID_ADDON_MANAGER = 1258;
inline constexpr unsigned ID_SAVE_AS_PROTOTYPE = 1265;
inline constexpr unsigned ID_SAVE_PDM_BOUND = 1657;
inline constexpr unsigned ID_SHARED_VARIABLES = 1708;
inline constexpr unsigned ID_API_HELP = 1763;
inline constexpr unsigned ID_SAVE_TO_PDM = 1765;
inline constexpr unsigned ID_DRAWING_ANNOTATIONS = 1790;
inline constexpr unsigned ID_TOGGLE_OPTION_149 = 1965;
// Has no row in the command table; OnOpen sends it to the main window instead of opening a file
// itself.
inline constexpr unsigned ID_PDM_OPEN = 1912; // the PDM product's own open
inline constexpr unsigned ID_DYNAMICS_HELP = 1996;
inline constexpr unsigned ID_WORKSPACE_9101 = 9101;
inline constexpr unsigned ID_PDM_MATERIAL = 9131;
// The framework's standard ids that the application takes over.
inline constexpr unsigned ID_FILE_NEW = 57600;
// Its table row runs the same handler as ID_OPEN and gives 1001 as the menu id.
inline constexpr unsigned ID_FILE_OPEN = 57601;
inline constexpr unsigned ID_WINDOW_ARRANGE = 57649;
inline constexpr unsigned ID_APP_EXIT = 57665;

// Help contexts of the application's commands.
inline constexpr int kOpenHelpContext = 100100;
inline constexpr int kSaveAsPrototypeHelpContext = 126500;
inline constexpr int kSharedVariablesHelpContext = 170800;
} // namespace cmd
