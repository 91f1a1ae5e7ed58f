#pragma once
// The frame's visual themes 0-7: a look for the command bars and one for the docking panes.

namespace ui {
class FrameWindow;
}

// Applies the look of the theme to the frame's window; an index outside 0-7 changes nothing.
void ApplyFrameTheme(ui::FrameWindow& frame, int index);
// The docking-pane look of the theme (0 outside 0-7).
int DockingThemeOf(int index);
