#pragma once
// Numbers of idle processing, autosave and the active document.

namespace idle {

// Control sets of the system panel.
inline constexpr int kSetNone = 0;
inline constexpr int kSet2D = 5;
inline constexpr int kSetOtherView = 13;

// Panel controls reset when no command runs: colour and layer, and two value fields.
inline constexpr int kColourControl = 904;
inline constexpr int kLayerControl = 911;
inline constexpr int kValueField1 = 907;
inline constexpr int kValueField2 = 909;
inline constexpr int kNoVariable = -1;

// Commands of a document cancelled at most this many times in a row.
inline constexpr int kMaxCancels = 102;

inline constexpr int kNoCommandHelpContext = 1;

} // namespace idle
