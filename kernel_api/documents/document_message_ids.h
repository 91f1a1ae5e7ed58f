#pragma once
// Numbers of the kernel's messages about drawing documents (kernel_api/messages.txt).

namespace msgid {
inline constexpr unsigned UntitledDrawing = 5201; // the title of new drawings, before the number
inline constexpr unsigned DrawingFilter = 5202;   // the file chooser's filter
inline constexpr unsigned NoLinks = 5203;         // link check: the drawing links no file
inline constexpr unsigned LinksInPlace = 5204;    // link check: %1 linked files, all there
inline constexpr unsigned LinksBroken = 5205;     // link check: the list of broken links follows
inline constexpr unsigned LinkMissing = 5206;     // %1 is not there
inline constexpr unsigned LinkUnreadable = 5207;  // %1 is not a whole drawing
} // namespace msgid
