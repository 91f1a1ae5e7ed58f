#pragma once
// Places in the program's icon list that the kernel shows its objects by. The list's start-up
// order is fixed, so a place names one icon resource (given beside it).

namespace programicon {
inline constexpr int Line = 2;       // 233
inline constexpr int Circle = 4;     // 235
inline constexpr int Arc = 5;        // 236
inline constexpr int Polyline = 9;   // 240
inline constexpr int Text = 14;      // 245
inline constexpr int Fragment = 37;  // 268
inline constexpr int NamedView = 43; // 274
} // namespace programicon
