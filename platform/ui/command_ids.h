#pragma once
// Command and control ids that the window system itself defines.

namespace ui::cmdid {
inline constexpr unsigned FileClose = 57602;
inline constexpr unsigned ContextHelp = 57669;
inline constexpr unsigned Help = 57670;
inline constexpr unsigned DefaultHelp = 57671;
inline constexpr unsigned WindowList = 61217;
inline constexpr unsigned StatusBar = 0xE801;
inline constexpr unsigned Idle = 0xE001; // the framework's idle prompt
inline constexpr unsigned FirstMdiChild = 0xFF00;
inline constexpr unsigned LastMdiChildEntry = 0xFF09;
} // namespace ui::cmdid
