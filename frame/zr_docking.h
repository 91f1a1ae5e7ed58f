#pragma once
// The program's docking-pane classes over the window system's.

#include "platform/ui/docking.h"

class CZRDockingPane : public ui::DockingPane {
public:
    using ui::DockingPane::DockingPane;
};

class CZRDockingPaneManager : public ui::DockingPaneManager {
public:
    CZRDockingPane* FindPane(unsigned id) const { return static_cast<CZRDockingPane*>(findPane(id)); }

protected:
    std::unique_ptr<ui::DockingPane> createPaneObject(unsigned id) override {
        return std::make_unique<CZRDockingPane>(this, id);
    }
};
