#pragma once
// The frame every dialog of the program has: a title with a close button, nothing to minimise or
// maximise, and the size its contents ask for.

class QWidget;

namespace ui {

// Call before the dialog is first shown.
void useDialogFrame(QWidget& dialog);

} // namespace ui
