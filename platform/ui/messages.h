/*
 * Names the numbers that tell window messages apart, and some values they carry in wParam. A MsgId
 * travels in Message::id; MessageMap compares it for equality, but hasWaitingMessage by order, so
 * the values matter and not just their being distinct. The mditile, syscmd and key values have
 * meaning only beside their own message and may equal a message number: key::Shift and msg::Close
 * are both 0x10.
 */
#pragma once
// Message numbers of the window system. The numbers are the ones the program's message maps,
// kernel and add-ons agree on; the names are ours.

#include <cstdint>

namespace ui {

using MsgId = std::uint32_t;

namespace msg {
inline constexpr MsgId Create = 0x0001;
inline constexpr MsgId Destroy = 0x0002;
inline constexpr MsgId Move = 0x0003;
inline constexpr MsgId Size = 0x0005;
inline constexpr MsgId Activate = 0x0006;
inline constexpr MsgId SetFocus = 0x0007;
inline constexpr MsgId Enable = 0x000A;
inline constexpr MsgId Paint = 0x000F;
inline constexpr MsgId Close = 0x0010;
inline constexpr MsgId Quit = 0x0012;
inline constexpr MsgId ShowWindow = 0x0018;
// wParam is 1 when the application becomes active and 0 when it becomes inactive; the message loop
// sends it to the main window.
inline constexpr MsgId ActivateApp = 0x001C;
inline constexpr MsgId ContextMenu = 0x007B;
inline constexpr MsgId WindowPosChanged = 0x0047;
inline constexpr MsgId GetIcon = 0x007F;
inline constexpr MsgId NcPaint = 0x0085;
// KeyFirst and KeyLast are inclusive bounds for range checks, so KeyFirst shares its number with
// KeyDown.
inline constexpr MsgId KeyFirst = 0x0100;
inline constexpr MsgId KeyDown = 0x0100;
inline constexpr MsgId KeyUp = 0x0101;
inline constexpr MsgId Char = 0x0102;
// Takes the place of KeyDown while Alt is held, and for the Alt key itself.
inline constexpr MsgId SysKeyDown = 0x0104;
inline constexpr MsgId SysKeyUp = 0x0105;
inline constexpr MsgId KeyLast = 0x0109;
inline constexpr MsgId Command = 0x0111;
inline constexpr MsgId SysCommand = 0x0112;
inline constexpr MsgId Timer = 0x0113;
inline constexpr MsgId MouseMove = 0x0200;
// The range up to MouseButtonLast leaves out MouseMove but takes in MouseWheel.
inline constexpr MsgId MouseButtonFirst = 0x0201;
inline constexpr MsgId LButtonDown = 0x0201;
inline constexpr MsgId LButtonUp = 0x0202;
inline constexpr MsgId RButtonDown = 0x0204;
inline constexpr MsgId RButtonUp = 0x0205;
// The high word of wParam is the signed turn: -120 arrives as 0xFF88 there. lParam packs the
// global position, x low and y high.
inline constexpr MsgId MouseWheel = 0x020A;
inline constexpr MsgId MouseButtonLast = 0x020D;
inline constexpr MsgId MdiDestroy = 0x0221;
inline constexpr MsgId MdiActivate = 0x0222;
inline constexpr MsgId MdiRestore = 0x0223;
inline constexpr MsgId MdiMaximize = 0x0225;
inline constexpr MsgId MdiTile = 0x0226;
inline constexpr MsgId MdiCascade = 0x0227;
inline constexpr MsgId MdiIconArrange = 0x0228;
inline constexpr MsgId MdiGetActive = 0x0229;
inline constexpr MsgId DropFiles = 0x0233;
// Sent with wParam 1 in the first idle pass, to the main window and then its descendants other
// than command bars.
inline constexpr MsgId IdleUpdateCmdUi = 0x0363;
inline constexpr MsgId User = 0x0400;

// Notifications of the command bars, docking panes and popup control to their site.
inline constexpr MsgId PopupControlNotify = 0x274D;
inline constexpr MsgId BarsControlNotify = 0x2856;
inline constexpr MsgId BarsPopupOpened = 0x285B;
inline constexpr MsgId BarsPopupClosed = 0x285D;
inline constexpr MsgId BarsCreateControl = 0x285E;
inline constexpr MsgId BarsAfterCreateControl = 0x285F;
inline constexpr MsgId BarsToolbarNotify = 0x2864;
inline constexpr MsgId BarsTearOffDone = 0x2867;
inline constexpr MsgId DockingPaneNotify = 0x2AAD;

// Registered messages take numbers from this range, one per name.
inline constexpr MsgId RegisteredFirst = 0xC000;
inline constexpr MsgId RegisteredLast = 0xFFFF;
} // namespace msg

// WM_MDITILE's wParam.
namespace mditile {
// Being 0, this is also what a wParam left at its default means.
inline constexpr std::uintptr_t Vertical = 0x0000;
inline constexpr std::uintptr_t Horizontal = 0x0001;
} // namespace mditile

// WM_SYSCOMMAND's wParam.
namespace syscmd {
inline constexpr std::uintptr_t Close = 0xF060;
}

// Virtual key codes carried in wParam of the key messages.
namespace key {
inline constexpr std::uintptr_t Back = 0x08;
inline constexpr std::uintptr_t Tab = 0x09;
// The Enter key of the keypad arrives as this code too.
inline constexpr std::uintptr_t Return = 0x0D;
inline constexpr std::uintptr_t Shift = 0x10;
inline constexpr std::uintptr_t Control = 0x11;
inline constexpr std::uintptr_t Menu = 0x12; // Alt
inline constexpr std::uintptr_t Escape = 0x1B;
inline constexpr std::uintptr_t Space = 0x20;
inline constexpr std::uintptr_t PageUp = 0x21;
inline constexpr std::uintptr_t PageDown = 0x22;
inline constexpr std::uintptr_t End = 0x23;
inline constexpr std::uintptr_t Home = 0x24;
inline constexpr std::uintptr_t Left = 0x25;
inline constexpr std::uintptr_t Up = 0x26;
inline constexpr std::uintptr_t Right = 0x27;
inline constexpr std::uintptr_t Down = 0x28;
inline constexpr std::uintptr_t Insert = 0x2D;
inline constexpr std::uintptr_t Delete = 0x2E;
// F2 to F24 follow on without gaps, F24 being 0x87: virtualKeyOf adds the distance from F1.
// Letters and digits need no names here, as it passes their Qt codes through.
inline constexpr std::uintptr_t F1 = 0x70;
} // namespace key

} // namespace ui
