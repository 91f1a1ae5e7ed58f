/*
 * Ties docking panes to the program's windows and holds back repaints of floating frames until the
 * main window shows. The manager makes the program's own pane, tab group and floating frame
 * classes, so a layout passes through CZRDockingPane::doPropExchange, which finds or creates the
 * pane's child and lets it exchange its own keys. Floating frames that may not repaint yet wait in
 * one doubly linked list, shared through s_head and s_tail; InvalidateDeferred empties it, and a
 * destroyed frame takes itself out.
 */
#include "frame/zr_docking.h"

#include "frame/main_frame.h"
#include "library/clipart_view.h"
#include "panels/property_window.h"
#include "platform/ui/prop_exchange.h"

#include <QWidget>

namespace {

// The floating frames waiting for a repaint: the head is the newest, the tail the oldest.
CZRDockingPaneMiniWnd* s_head = nullptr;
CZRDockingPaneMiniWnd* s_tail = nullptr;

bool MainWindowVisible() {
    const ui::Window* main = ui::mainWindow();
    return main && main->widget() && main->widget()->isVisible();
}

// The child of a pane as a layout knows it: the engine's window for the id, else the tool window
// that has the id.
IZRDockingPaneChild* ChildOf(const CMainFrame& frame, unsigned id) {
    // A window found under the id settles the answer: if it is no IZRDockingPaneChild the result
    // is null, and the tool windows are not asked.
    if (ui::Window* window = frame.GetPaneWindow(id))
        return dynamic_cast<IZRDockingPaneChild*>(window);
    return FindToolWindowById(id);
}

} // namespace

CZRDockingPane::~CZRDockingPane() {
    // The property window must not bring a pane back that is gone.
    if (dynamic_cast<CMainFrame*>(ui::mainWindow()))
        if (CPropWnd* properties = GetPropWnd())
            properties->OnPaneDestroyed(this);
}

void CZRDockingPane::doPropExchange(ui::PropExchange* section) {
    ui::DockingPane::doPropExchange(section);
    auto* frame = dynamic_cast<CMainFrame*>(ui::mainWindow());
    if (!section || !frame)
        return;
    // Storing looks the child up first; loading starts with null and picks the child from the
    // flags it reads.
    IZRDockingPaneChild* child = section->isStoring() ? ChildOf(*frame, id()) : nullptr;
    int hasChild = child ? 1 : 0;
    int clipart = child && child->IsClipartPane() ? 1 : 0;
    int application = child && child->IsApplicationPane() ? 1 : 0;
    section->exchange(QStringLiteral("ZRDockingPane_Child"), hasChild, 0);
    section->exchange(QStringLiteral("ZRDockingPane_Clipart"), clipart, 0);
    section->exchange(QStringLiteral("ZRDockingPane_Application"), application, 0);
    if (section->isLoading()) {
        if (clipart == 1) {
            QString appKey;
            int windowId = 0;
            section->exchange(QStringLiteral("ClipartView_AppKey"), appKey, QString());
            section->exchange(QStringLiteral("ClipartView_WindowID"), windowId, 0);
            CClipartView* view = application == 1 ? FindToolWindow(appKey, windowId) : nullptr;
            if (view) {
                view->setControlId(id()); // re-bound to the pane it had
            } else {
                // With no window to reuse, a new one is made under the pane's id. If its creation
                // fails it is deleted here and the pane gets no child from this branch.
                view = new CClipartView(appKey, windowId, title(), nullptr, false);
                if (!view->createChild(frame, id(), QStringLiteral("STATIC"))) {
                    delete view;
                    view = nullptr;
                }
            }
            if (view && window() != view)
                attach(view);
            child = view;
        } else if (hasChild == 1) {
            child = dynamic_cast<IZRDockingPaneChild*>(frame->GetPaneWindow(id()));
        }
    }
    if (child)
        child->DoPropExchange(section, this);
}

void CZRDockingPaneTabbedContainer::selectPane(ui::DockingPane* pane, bool setFocus, bool delayRedraw) {
    if (!SuppressTabSelection)
        ui::TabbedContainer::selectPane(pane, setFocus, delayRedraw);
}

CZRDockingPaneMiniWnd::~CZRDockingPaneMiniWnd() {
    Unlink();
}

bool CZRDockingPaneMiniWnd::InList() const {
    // A frame alone in the list has no neighbours, so the head has to be compared too.
    return m_next || m_prev || s_head == this;
}

void CZRDockingPaneMiniWnd::Unlink() {
    if (!InList())
        return;
    (m_prev ? m_prev->m_next : s_head) = m_next;
    (m_next ? m_next->m_prev : s_tail) = m_prev;
    // Cleared links make InList false again, so a second Unlink does nothing and the frame can
    // queue anew.
    m_next = m_prev = nullptr;
}

void CZRDockingPaneMiniWnd::invalidatePane(bool deep) {
    if (!DeferMiniFrameRepaint && MainWindowVisible()) {
        ui::FloatingFrame::invalidatePane(deep);
        // Leaving the list here is what ends the loop of InvalidateDeferred, which calls this for
        // the tail until none is left.
        Unlink();
        return;
    }
    // One place in the list covers repeated requests; their `deep` is dropped, and the late
    // repaint runs with false.
    if (InList())
        return;
    m_next = s_head;
    if (s_head)
        s_head->m_prev = this;
    s_head = this;
    if (!s_tail)
        s_tail = this;
}

void CZRDockingPaneMiniWnd::InvalidateDeferred() {
    if (!MainWindowVisible())
        return;
    // Cleared before the loop: while it is true, invalidatePane leaves a waiting frame queued and
    // the loop would not end.
    DeferMiniFrameRepaint = false;
    while (s_tail)
        s_tail->invalidatePane(false);
}

std::vector<CZRDockingPaneMiniWnd*> CZRDockingPaneMiniWnd::Waiting() {
    std::vector<CZRDockingPaneMiniWnd*> waiting;
    for (CZRDockingPaneMiniWnd* frame = s_tail; frame; frame = frame->m_prev)
        waiting.push_back(frame);
    return waiting;
}

bool CZRDockingPaneMiniWnd::HoldsRolledUpPropertyPane() const {
    const ui::DockingPane* properties = CPropWnd::GetPropertiesPane();
    return properties && properties == pane() && isCollapsed();
}

bool CZRDockingPaneMiniWnd::paintsActive() const {
    return !HoldsRolledUpPropertyPane() && ui::FloatingFrame::paintsActive();
}

bool IsDockingPaneCollapsed(const ui::DockingPane* pane) {
    return pane && pane->isFloating() && dynamic_cast<const CZRDockingPaneMiniWnd*>(pane->floatingFrame()) &&
           pane->floatingFrame()->isCollapsed();
}

std::unique_ptr<ui::PaneBase> CZRDockingPaneManager::onCreatePane(int type, unsigned id) {
    switch (type) {
    case ui::panetype::Pane:
        return std::make_unique<CZRDockingPane>(this, id);
    case ui::panetype::TabbedContainer:
        return std::make_unique<CZRDockingPaneTabbedContainer>();
    case ui::panetype::FloatingFrame:
        // A floating frame is built around an existing pane, so an id without one yields null.
        if (ui::DockingPane* pane = findPane(id))
            return std::make_unique<CZRDockingPaneMiniWnd>(pane);
        return nullptr;
    default:
        return ui::DockingPaneManager::onCreatePane(type, id);
    }
}
