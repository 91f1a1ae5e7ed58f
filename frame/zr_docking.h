#pragma once
// The program's docking-pane classes over the window system's.

#include "platform/ui/docking.h"

class CZRDockingPane : public ui::DockingPane {
public:
    using ui::DockingPane::DockingPane;
    ~CZRDockingPane() override;
};

// While true, showing a pane leaves the selected tab of its tabbed group as it is.
inline bool SuppressTabSelection = false;

class CZRDockingPaneManager : public ui::DockingPaneManager {
public:
    CZRDockingPane* FindPane(unsigned id) const { return static_cast<CZRDockingPane*>(findPane(id)); }

protected:
    bool selectsShownTab() const override { return !SuppressTabSelection; }
    std::unique_ptr<ui::DockingPane> createPaneObject(unsigned id) override {
        return std::make_unique<CZRDockingPane>(this, id);
    }
};
