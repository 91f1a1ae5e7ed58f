#pragma once
// Numbers of the kernel's drawing commands and of the panel controls they use.

namespace drawcmd {

inline constexpr unsigned Line = 8301, Circle = 8302, Properties = 8305, SketchOptions = 8309,
                          DeleteSelection = 8310;

// Panel controls as the kernel knows them.
inline constexpr int PanelLayer = 911, PanelColour = 904, PanelLineType = 903;
inline constexpr int PanelLength = 907, PanelAngle = 909; // the circle's radius is its length
inline constexpr int PanelLengthIcon = 1118, PanelAngleIcon = 1119;

// Messages of the commands' own panel controls.
inline constexpr unsigned MsgHorizontalOrVertical = 8303, MsgDiameter = 8304;
inline constexpr unsigned MsgLength = 8306, MsgAngle = 8307, MsgRadius = 8308;
// Prompts of the commands' steps.
inline constexpr unsigned MsgLineStart = 8313, MsgLineEnd = 8314, MsgCircleCentre = 8315,
                          MsgCirclePoint = 8316, MsgPickElement = 8317, MsgChainNext = 8318;
inline constexpr unsigned MsgFixedAngle = 8319;

// The line's options on the automatic toolbar: command ids (in the input range), keys, text ids
// (resource text id + 10000) and icons (resource icon + 46000).
inline constexpr int OptionChain = 2101, OptionAxis = 2102, OptionAngle = 2103;
inline constexpr int OptionAngle0 = 2104, OptionAngle45 = 2105, OptionAngle90 = 2106, OptionAngle135 = 2107;
inline constexpr int KeyChain = 'C', KeyAxis = 'H', KeyFreeAngle = 'A';
inline constexpr int CursorChain = 1006;

// Names of the undo steps.
inline constexpr const char* UndoLine = "Line";
inline constexpr const char* UndoCircle = "Circle";

} // namespace drawcmd
