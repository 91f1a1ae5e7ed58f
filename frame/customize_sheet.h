#pragma once
// The Customize sheet. Of its pages the program has the 6-DOF device page; the sheet opens when a
// device is attached.

namespace ui {
class Window;
}

// True when the sheet has a page to show for the frame.
bool HasCustomizePages(const ui::Window& frame);
// Runs the sheet modally; the 6-DOF page applies its mappings however the sheet closes.
void ShowCustomizeSheet(ui::Window& frame);
