#pragma once
// Numbers of the kernel's drawing commands and of the panel controls they use.

namespace drawcmd {

inline constexpr unsigned Line = 8301, Circle = 8302, Properties = 8305, SketchOptions = 8309;

// Panel controls as the kernel knows them.
inline constexpr int PanelLayer = 911, PanelColour = 904, PanelLineType = 903;
inline constexpr int PanelLength = 907, PanelAngle = 909; // the circle's radius is its length
inline constexpr int PanelLengthIcon = 1118, PanelAngleIcon = 1119;
// The built-in set with layer, colour and the two values.
inline constexpr int PanelSetBasic = 0;

// Messages of the commands' own panel controls.
inline constexpr unsigned MsgHorizontalOrVertical = 8303, MsgDiameter = 8304;
inline constexpr unsigned MsgLength = 8306, MsgAngle = 8307, MsgRadius = 8308;
// Prompts of the commands' steps.
inline constexpr unsigned MsgLineStart = 8313, MsgLineEnd = 8314, MsgCircleCentre = 8315,
                          MsgCirclePoint = 8316, MsgPickElement = 8317;

// Names of the undo steps.
inline constexpr const char* UndoLine = "Line";
inline constexpr const char* UndoCircle = "Circle";

} // namespace drawcmd
