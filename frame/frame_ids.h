/*
 * Fixes at compile time the numbers by which the frame's commands, panes, bars, messages and texts
 * are told apart. The kinds are separate number spaces: 1 is at once an icon, a bar and the
 * accelerator table, so a number means something only together with its kind. Blocks of ids are
 * given by their first and last number. Being inline constexpr, the values serve in each source
 * file that includes them, case labels too, with no separate definition.
 */
#pragma once
// Numbers of the main frame: command ids, pane ids, messages and the texts it shows.

#include "platform/ui/message.h"
#include "platform/ui/messages.h"

namespace frameid {

// Commands the frame maps.
inline constexpr unsigned ToggleToolBarFirst = 700, ToggleToolBarLast = 749;
inline constexpr unsigned PaneCommandFirst = 781, PaneCommandLast = 799;
// The numbers 800 to 805 between the two pane command blocks are other commands, so a single range
// test from 781 to 814 would take those in as well.
inline constexpr unsigned PaneCommand2First = 811, PaneCommand2Last = 814;
inline constexpr unsigned AutoMenuToolbar = 800, StatusLine = 801, SystemPanel = 802;
inline constexpr unsigned Rulers = 803, PageTabs = 804;
inline constexpr unsigned TabbedWorkspace = 805;
inline constexpr unsigned PopupCarrier1 = 1075, PopupCarrier2 = 1122;
inline constexpr unsigned Undo = 1115, Redo = 1117;
inline constexpr unsigned ThemeFirst = 1179, ThemeLast = 1186;
inline constexpr unsigned AlwaysEnabled = 1202;
inline constexpr unsigned UserTools = 1215;
inline constexpr unsigned FullScreen = 1254;
inline constexpr unsigned HelpFinder = 1601;
inline constexpr unsigned MainBarTabFirst = 3000, MainBarTabLast = 3199;
inline constexpr unsigned MainBarShowTabs = 1067, MainBarLock = 1123, MainBarShowPrompts = 1126;
inline constexpr unsigned MainBarLargeIcons = 1221;
inline constexpr unsigned Customize = 35001;
inline constexpr unsigned UserCommandFirst = 37000, UserCommandLast = 37099;
inline constexpr unsigned WindowList = 61217;
inline constexpr unsigned FloatingToolbarAction = 1207;
inline constexpr unsigned FloatingToolbarKeep = 1053;

// Window arrangement (application commands of the command table).
inline constexpr unsigned TileHorizontal = 1062, Cascade = 1063, ArrangeIcons = 57649, TileVertical = 1092;

// The program's icon among the resource icons.
inline constexpr unsigned ProgramIcon = 1;

// Routing.
inline constexpr unsigned AlwaysEnabledUpdateFirst = 1339, AlwaysEnabledUpdateLast = 1341;
inline constexpr unsigned InputCommandFirst = 2001, InputCommandLast = 2999;
// The update block starts with the input commands at 2001 but ends one short of them: 2999 lies in
// the command block and not in this one.
inline constexpr unsigned InputUpdateLast = 2998;
inline constexpr unsigned EndOfInput = 1038;
inline constexpr unsigned NoForeignView = 1706;
inline constexpr unsigned HelpContextFactor = 100;
inline constexpr unsigned NoCommandHelpContext = 1;

// Messages.
inline constexpr ui::MsgId Notify3D = ui::msg::User + 241;      // 1265
// Both messages count from ui::msg::User, which is 1024: 1024 + 250 = 1274. A further message
// needs an offset of its own.
inline constexpr ui::MsgId DelayedAction = ui::msg::User + 250; // 1274
inline constexpr ui::WParam PopupItemClick = 1;                 // code of msg::PopupControlNotify

// Panes.
inline constexpr unsigned PaneBirdsEye = 1003, PaneDrawingMenu = 1004, PaneErrors = 1005, Pane3DFirst = 1006;
inline constexpr unsigned PaneProperties = 1007, Pane3DSecond = 1008, Pane3DThird = 1009, PaneMacro = 1010;
inline constexpr unsigned PaneEditModule = 1011, PanePdmStorage = 1012, PanePdmDesktop = 1013;
inline constexpr unsigned PanePdmFavourites = 1014, PanePdmFourth = 1015, PaneExpandedForm = 1016;
inline constexpr unsigned PaneVariables = 1017, PanePdmAssembly = 1019;
// Tool windows have a block of 10000 pane ids well above the fixed panes, which end at 1019, so
// the two cannot meet.
inline constexpr unsigned ToolWindowFirst = 11000, ToolWindowLast = 20999;

// The pane context menu: its entries and their texts (kernel messages).
inline constexpr unsigned PaneMenuClose = 40058, PaneMenuDock = 40059, PaneMenuAutoHide = 40748;
// Each text number is the entry's command number less 10000: 40058 goes with 30058 and 40748 with
// 30748. Nothing derives one from the other, so a new entry needs both.
inline constexpr unsigned MsgPaneClose = 30058, MsgPaneDock = 30059, MsgPaneAutoHide = 30748;

// Bars.
inline constexpr unsigned MainBar = 1000, SystemPanelBar = 1002, AutoMenuBar = 1;

// Resources.
inline constexpr unsigned AcceleratorTable = 1;
inline constexpr unsigned MenuBarTitleMessage = 3293;

// Editions whose panes start closed.
inline constexpr unsigned EditionViewer = 256, EditionLight = 512;

} // namespace frameid

// Texts by number the frame shows (resources/texts/frame.txt).
namespace res {
inline constexpr unsigned IDS_KEY_CTRL = 10386, IDS_KEY_ALT = 10387, IDS_KEY_SHIFT = 10388;
inline constexpr unsigned IDS_KEY_PAGE_DOWN = 41768, IDS_KEY_PAGE_UP = 41769, IDS_KEY_HOME = 41770;
inline constexpr unsigned IDS_KEY_END = 41771, IDS_KEY_INSERT = 41772, IDS_KEY_DELETE = 41773;
inline constexpr unsigned IDS_KEY_ESCAPE = 41774, IDS_KEY_SPACE = 41775;
inline constexpr unsigned IDS_STATUS_READY = 10588;
inline constexpr unsigned IDS_PANE_PDM_FOURTH = 40701, IDS_PANE_DRAWING_MENU = 12605, IDS_PANE_ERRORS = 12125;
inline constexpr unsigned IDS_PANE_VARIABLES = 41279;
inline constexpr unsigned IDS_MAINFRAME_PROFILE = 41004;
} // namespace res
