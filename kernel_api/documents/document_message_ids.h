#pragma once
// Numbers of the kernel's messages about drawing documents (kernel_api/messages.txt).

namespace msgid {
inline constexpr unsigned UntitledDrawing = 5201; // the title of new drawings, before the number
inline constexpr unsigned DrawingFilter = 5202;   // the file chooser's filter
} // namespace msgid
