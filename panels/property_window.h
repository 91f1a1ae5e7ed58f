#pragma once
// The property window: the child of docking pane 1007. Running commands push their pages here
// and pop them when they end; each drawing keeps its own stack, and the window shows the top page
// of the active one under its header, titles the pane after it and can show, hide and size the
// pane for it.

#include "frame/docking_pane_child.h"
#include "frame/tool_panes.h"
#include "platform/ui/window.h"

#include <QSize>

#include <map>
#include <vector>

class CBaseDockFormView;
class CVek32Doc;
namespace ui {
class DockingPane;
}

namespace propwnd {
inline constexpr unsigned PaneId = 1007;
inline constexpr unsigned ToggleAutoShow = 10, ToggleAutoSize = 11;
inline constexpr ui::MsgId LayoutDone = 0x504;
// Layout flags.
inline constexpr int Pending = 1, ShowPane = 2, HidePane = 4, PreviousBack = 8, JustLaidOut = 16;
inline constexpr unsigned MsgUntitled = 2753, MsgAutoShow = 30159, MsgAutoSize = 30162;
} // namespace propwnd

struct PropWndPageEntry {
    ui::Window* header = nullptr;
    CBaseDockFormView* page = nullptr;
    ui::DockingPane* previousPane = nullptr;
    int showMode = -1; // -1 nothing, 0 hide pane 1007, other values show it
};

class CPropWnd : public ui::Window,
                 public IZRDockingPaneChild,
                 public IZRDocumentPane,
                 public IZRPropertyPane {
public:
    CPropWnd();
    ~CPropWnd() override;

    void PushPage(CBaseDockFormView* page, CVek32Doc* document, bool show);
    void PopPage();
    CBaseDockFormView* GetTopPage() const;
    ui::Window* GetTopHeaderWnd() const;
    void InvalidateLayout() override { RequestLayout(0); }
    int RequestLayout(int flags);
    void UpdateLayout() { DoLayout(); }
    void OnActiveDocumentChanged(CVek32Doc* previous, CVek32Doc* current) override;
    void OnDocumentClosed(CVek32Doc* document) override { RemoveDocumentPages(document); }
    void RemoveDocumentPages(CVek32Doc* document);
    void OnPaneDestroyed(ui::DockingPane* pane);

    static ui::DockingPane* GetPropertiesPane();
    bool IsFloatingAlone() const;
    bool IsPaneClosed() const;
    ui::DockingPane* GetSelectedPane() const;
    CVek32Doc* GetPageDocument(CVek32Doc* document = nullptr) const;

    // The window's state, as the application proxy and the layout read it.
    int LayoutFlags() const { return m_layoutFlags; }
    int ShowMode() const { return m_showMode; }
    bool Shown() const { return m_shown; }
    bool AutoShow() const { return m_autoShow; }
    bool AutoSize() const { return m_autoSize; }
    QSize FloatingSize() const { return m_floatingSize; }
    ui::DockingPane* PreviousPane() const { return m_previousPane; }
    const std::vector<PropWndPageEntry>* Stack(CVek32Doc* document) const;

    // Fits pane 1007's floating frame to the wanted client size, within the limits.
    void FitFloatingFrame(QSize minimum, QSize maximum, QSize wanted);

    // IZRDockingPaneChild
    void DoPropExchange(ui::PropExchange* exchange, ui::DockingPane* pane) override;
    void AddContextMenuItems(std::vector<platform::PopupMenuItem>& items) override;
    void OnContextMenuCommand(unsigned id) override;

    bool OnWndMsg(const ui::Message& m, ui::LResult& result) override;

private:
    void DoLayout();
    void Place(const PropWndPageEntry& entry) const;
    // Takes an entry out: destroyed or hidden and reset.
    static void Release(const PropWndPageEntry& entry);
    void OnSize();
    void OnShowWindow(bool show);
    bool IsCollapsedInOwnFrame(const ui::DockingPane* pane) const;
    void ShowPaneForLayout(ui::DockingPane* pane);

    std::map<CVek32Doc*, std::vector<PropWndPageEntry>> m_stacks;
    QSize m_floatingSize{0, 0};
    bool m_inLayout = false;
    int m_layoutFlags = 0;
    ui::DockingPane* m_previousPane = nullptr;
    int m_showMode = -1;
    bool m_shown = false;
    bool m_autoShow = true;
    bool m_autoSize = true;
    bool m_autoCloseAllowed = true;
};

// The main window's property window, null without one.
CPropWnd* GetPropWnd();
