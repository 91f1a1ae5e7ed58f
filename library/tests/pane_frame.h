#pragma once
// A main window with docking panes, for the tool windows' panes.

#include "platform/ui/docking.h"
#include "platform/ui/frame_window.h"

struct PaneFrame : ui::FrameWindow {
    PaneFrame() {
        createFrame("Frame");
        panes.install(this);
    }
    ui::DockingPaneManager panes;
    ui::DockingPaneManager* dockingPanes() override { return &panes; }
};
