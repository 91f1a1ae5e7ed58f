#pragma once
// The program's docking-pane classes over the window system's: every pane, the tabbed groups,
// the frames of floating panes, and the manager that makes them.

#include "platform/ui/docking.h"

class CZRDockingPane : public ui::DockingPane {
public:
    using ui::DockingPane::DockingPane;
    ~CZRDockingPane() override;
    // The toolkit's place, then which child the pane hosts and the child's own keys.
    void doPropExchange(ui::PropExchange* section) override;

    // The add-on window the pane hosts, for the layout file.
    QString appKey;
    int windowKind = 0;
};

// While true, showing a pane leaves the selected tab of its tabbed group as it is.
inline bool SuppressTabSelection = false;
// While true, floating frames keep their repaints until InvalidateDeferred.
inline bool DeferMiniFrameRepaint = false;

class CZRDockingPaneTabbedContainer : public ui::TabbedContainer {
public:
    void selectPane(ui::DockingPane* pane, bool setFocus, bool delayRedraw) override;
};

class CZRDockingPaneMiniWnd : public ui::FloatingFrame {
public:
    using ui::FloatingFrame::FloatingFrame;
    ~CZRDockingPaneMiniWnd() override;

    void invalidatePane(bool deep) override;
    // The rolled-up frame of the property pane takes no focus and paints as inactive.
    bool refusesFocus() const override { return HoldsRolledUpPropertyPane(); }
    bool paintsActive() const override;

    // Carries out the repaints that waited, oldest first, once the main window shows.
    static void InvalidateDeferred();
    // The waiting list, oldest first (for tests).
    static std::vector<CZRDockingPaneMiniWnd*> Waiting();

private:
    bool HoldsRolledUpPropertyPane() const;
    bool InList() const;
    void Unlink();

    CZRDockingPaneMiniWnd* m_next = nullptr; // towards the tail (older)
    CZRDockingPaneMiniWnd* m_prev = nullptr;
};

// The pane floats in a frame of ours that is rolled up to its caption.
bool IsDockingPaneCollapsed(const ui::DockingPane* pane);

class CZRDockingPaneManager : public ui::DockingPaneManager {
public:
    CZRDockingPane* FindPane(unsigned id) const { return static_cast<CZRDockingPane*>(findPane(id)); }

protected:
    std::unique_ptr<ui::PaneBase> onCreatePane(int type, unsigned id) override;
};
