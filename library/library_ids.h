/*
 * Holds nothing but compile-time numbers, grouped by namespace into texts and resources, pane and
 * control numbers, commands and view message codes. They are inline constants, so the header can
 * be included in many sources without duplicate definitions.
 */
#pragma once
// Numbers of the library browser and the PDM panes.

namespace res {
inline constexpr unsigned IDS_PDM_DESKTOP = 42154, IDS_PDM_STORAGE = 42155, IDS_PDM_FAVOURITES = 42156;
inline constexpr unsigned IDS_PDM_ASSEMBLY = 42153;
inline constexpr unsigned IDS_WORKSPACE_FILTER = 2238;
inline constexpr unsigned IDR_WORKSPACE_TREE_MENU = 1514;
inline constexpr unsigned IDD_OPEN_WORKSPACE = 605;
} // namespace res

namespace libraryid {
inline constexpr unsigned MsgPdmFolderClosed = 3393; // kernel message: the PDM folder's pane title
inline constexpr unsigned MsgInstalledWorkspaces = 3087, MsgAttachInstalledWorkspace = 3088;
inline constexpr unsigned ToolWindowIcon = 4151;
inline constexpr unsigned TreeControlId = 1005;
} // namespace libraryid

// Commands of the library browser.
namespace wscmd {
// The groups below are not in numeric order and their ranges interleave, so check a new number
// against the whole namespace.
inline constexpr unsigned Open = 768, Insert = 770, InsertSecond = 771;
inline constexpr unsigned OpenWorkspace = 1109, New = 1130, Delete = 1131, Properties = 1132, Rename = 1143;
inline constexpr unsigned DocumentProperties = 755, CloseWorkspaces = 1110, NewWorkspace = 1119,
                          SaveWorkspaces = 1120, SaveWorkspacesAs = 1121, CloseAll = 1127, Refresh = 1128,
                          SaveAll = 1139, MakeActive = 1142, ImportFolderTree = 1155, NewDrawing = 1156,
                          LibrariesDialog = 1249;
// Both ends belong to the range: 1144 to 1154 makes 11 commands, which MaxInstalled must equal.
// Rename at 1143 and ImportFolderTree at 1155 border it, so it cannot grow in place.
inline constexpr unsigned FirstInstalled = 1144, LastInstalled = 1154, MaxInstalled = 11;
inline constexpr unsigned OpenFromPdm = 9101;
// The other commands here, up to 57637, lie below this bound of 61440.
inline constexpr unsigned FirstSystemCommand = 0xF000;
inline constexpr unsigned PreviewRight = 772, PreviewBelow = 773, PreviewHide = 774, PreviewDrawing = 775,
                          PreviewProperties = 776, OpenLibraryWindow = 777;
inline constexpr unsigned ShowGroups = 1129, ViewOptions = 1138;
inline constexpr unsigned Copy = 57634, Cut = 57635, Paste = 57637;
} // namespace wscmd

// Codes of "WM_WSVIEWCMD".
namespace wsview {
// These codes run from 10 to 16 with gaps, well apart from the 1002 to 1011 of the next group.
inline constexpr unsigned Nothing = 10, GetPreviewLayout = 11, ShowPreview = 13, OpenLibrary = 16;
inline constexpr unsigned SelectionChanged = 1002, ListFilled = 1003, MovePasted = 1006, ClipReset = 1007,
                          LibraryDeleted = 1008, LibraryContentChanged = 1009, LibraryChanged = 1010,
                          WorkspacesChanged = 1011;
} // namespace wsview
