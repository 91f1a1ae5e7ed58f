#pragma once
// Numbers of the system panel: its bar, controls, commands, texts and resources.

namespace syspanel {

inline constexpr unsigned BarId = 1002;
inline constexpr int SlotCount = 30; // controls a set or list shows at most

// Controls the panel owns.
inline constexpr int CtlColor = 904, CtlArrowEnd1 = 905, CtlArrowEnd0 = 906, CtlLineType = 903;
inline constexpr int CtlEdit907 = 907, CtlEdit908 = 908, CtlEdit909 = 909, CtlLayers = 911;
inline constexpr int CtlSpecLineType = 912, CtlSpecLineTypeList = 913, CtlFont = 914, CtlEdit915 = 915;
inline constexpr int CtlMaterialCheck = 917, CtlMaterial = 918, CtlHatchPattern = 960, CtlHatchType = 963;
inline constexpr int CtlEdit956 = 956, CtlEdit958 = 958, CtlEdit961 = 961, CtlIntersection = 980;
inline constexpr int CtlIconPopup = 1869;
// Static icons.
inline constexpr int CtlIcon1118 = 1118, CtlIcon1119 = 1119, CtlIcon1124 = 1124, CtlIcon1125 = 1125;
inline constexpr int CtlIcon1130 = 1130, CtlIcon1131 = 1131, CtlIcon1132 = 1132, CtlIcon2000 = 2000;
// Filter buttons and the commands they send.
inline constexpr int FilterFirst = 964, FilterLast = 978, FilterCommandOffset = 884;

// Tags of the manipulator panel's two groups on the bar.
inline constexpr int TagGroup1Open = 513, TagGroup1Close = 514, TagGroup2Open = 515, TagGroup2Close = 516;

// Edit flags.
inline constexpr int EditMayDefault = 1, EditDefault255 = 2, EditAtLeastTiny = 4, EditNotNegative = 8;
inline constexpr double DefaultValue255 = 255, DefaultValue99999 = 99999;
inline constexpr double TinyValue = 1e-6;
inline constexpr int EditWidthDefault = 80, EditWidth = 50;

// Kernel messages.
inline constexpr unsigned MsgDefaultText = 171, MsgDefaultTextKernel = 2382, MsgNotAVariable = 125;

// Commands of the edit window.
inline constexpr unsigned CmdHistoryFirst = 1, CmdHistoryLast = 501;
inline constexpr unsigned CmdInsertText = 2137, CmdSpinStep = 2145, CmdAngle = 2231, CmdToggleSpin = 2810;
inline constexpr unsigned CmdClear = 57632, CmdCopy = 57634, CmdCut = 57635, CmdPaste = 57637;
inline constexpr unsigned CmdSelectAll = 57642, CmdUndo = 57643;
inline constexpr unsigned CmdF6 = 2138, CmdF9 = 2140, CmdAltF9 = 2142, CmdF12 = 2232;

// Resources.
inline constexpr unsigned TextTitle = 10161;
inline constexpr unsigned MenuEditContext = 1139;
inline constexpr unsigned TextSpinButtons = 41193;
inline constexpr unsigned DialogSpinStep = 1598;
inline constexpr int DlgStepEdit = 102, DlgModeDefault = 1490, DlgModeCustom = 1491, DlgModeHistory = 1492;

} // namespace syspanel
