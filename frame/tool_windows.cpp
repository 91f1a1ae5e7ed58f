/*
 * Opens, finds, shows and tears down the tool windows that live in docking panes made at run time,
 * and carries add-on windows across a layout load. Each pane made here comes from
 * CreateToolWindowPane, which gives the pane and its view the same id. The views form one linked
 * list that serves as the registry: id allocation, the PDM refresh and shutdown all walk it.
 * Around a layout load ReleaseToolWindowsForLayout must run first and
 * RestoreToolWindowsAfterLayout last; wantVisible, wasVisible, windowRect and floating on the view
 * carry the state between them.
 */
#include "frame/tool_windows.h"

#include "frame/frame_ids.h"
#include "frame/frame_tools_engine.h"
#include "frame/main_frame.h"
#include "kernel_api/global_container.h"
#include "kernel_api/messages.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/clipart_view.h"
#include "library/library_ids.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/window.h"

#include <QDir>
#include <QWidget>

#include <algorithm>

using namespace frameid;

namespace {

// Null when there is no main window or it is of another class, so callers test the result before
// they touch panes.
CMainFrame* MainFrame() {
    return dynamic_cast<CMainFrame*>(ui::mainWindow());
}

// 0 closes the pane, 1 selects it, 2 selects and auto-hides it; an auto-hidden pane stays so.
void ApplyPaneState(CZRDockingPaneManager& panes, ui::DockingPane* pane, int state) {
    if (!pane)
        return;
    if (state == CClipartView::StateClosed) {
        panes.closePane(pane);
        return;
    }
    if (pane->isAutoHidden())
        return;
    panes.showPane(pane, false);
    // The toggle can only switch auto-hiding on, because a pane that was already auto-hidden
    // returned above.
    if (state == CClipartView::StateAutoHidden)
        panes.toggleAutoHide(pane);
}

// The reverse of ApplyPaneState. Closed is tested first, so a closed pane reads as closed whatever
// its auto-hide flag says. The pane must not be null.
int PaneState(const ui::DockingPane* pane) {
    if (pane->isClosed())
        return CClipartView::StateClosed;
    return pane->isAutoHidden() ? CClipartView::StateAutoHidden : CClipartView::StateShown;
}

// Copies the add-on's key and window kind to the pane; a pane of another class has no place for
// them and is left as it is.
void StoreWindowInPane(ui::DockingPane* pane, const CClipartView& view) {
    if (auto* zr = dynamic_cast<CZRDockingPane*>(pane)) {
        zr->appKey = view.appKey;
        zr->windowKind = view.windowId;
    }
}

// Takes a snapshot of the linked list. Callers delete views while they loop, which would break a
// walk that still needs Next() of the deleted view.
std::vector<CClipartView*> ToolWindows() {
    std::vector<CClipartView*> views;
    for (CClipartView* view = CClipartView::Head(); view; view = view->Next())
        views.push_back(view);
    return views;
}

std::vector<CClipartView*> CartulaBrowserWindows() {
    std::vector<CClipartView*> views = ToolWindows();
    std::erase_if(views, [](const CClipartView* v) { return v->mode != CClipartView::ModePdmFolder; });
    return views;
}

// Shows a new tool window's pane; the pane's show makes the view's content.
CClipartView* ShowInNewPane(std::unique_ptr<CClipartView> view, const QString& title,
                            ui::DockingPane* attachTo, const QPoint* at) {
    // The unique_ptr owns the view until its pane has been shown, so an early return deletes it.
    // After release() the view is reached through the linked list and lives until one of the
    // teardown functions deletes it.
    CMainFrame* frame = MainFrame();
    ui::DockingPane* pane =
        CreateToolWindowPane(view.get(), title, attachTo, at, nullptr, ui::DockDirection::Left);
    if (!frame || !pane)
        return nullptr;
    frame->GetDockingPaneManager().showPane(pane);
    return view.release();
}

} // namespace

// The first pane that exists decides, even when it is no use: if 785 exists but floats, the result
// is null although 783 may be docked.
ui::DockingPane* ToolWindowDockPane(const CMainFrame& frame) {
    for (unsigned command : {785u, 783u, 782u})
        if (ui::DockingPane* pane = frame.GetPaneByCommand(command))
            return pane->isFloating() ? nullptr : pane;
    return nullptr;
}

// Walks the sorted ids and stops at the first gap: {0, 11000, 11001, 11003} skips 0, moves the
// candidate to 11002 and breaks at 11003, giving 11002. A duplicate is below the candidate by then
// and is skipped too. With the whole range in use the candidate reaches 21000 and the result is 0.
unsigned FirstFreeToolWindowId(std::vector<unsigned> ids) {
    std::sort(ids.begin(), ids.end());
    unsigned candidate = ToolWindowFirst;
    // Ids below the range (an add-on window without a pane has 0) never hold a pane of ours.
    for (unsigned id : ids) {
        if (id < candidate)
            continue;
        if (id != candidate)
            break;
        ++candidate;
    }
    return candidate > ToolWindowLast ? 0 : candidate;
}

// Leaving a view out lets it be given its own present id again when it gets a new pane. Views
// without a window have no id to count.
unsigned AllocateToolWindowId(const CClipartView* leaveOut) {
    std::vector<unsigned> ids;
    for (const CClipartView* view : ToolWindows())
        if (view != leaveOut && view->isWindow())
            ids.push_back(view->controlId());
    return FirstFreeToolWindowId(std::move(ids));
}

ui::DockingPane* CreateToolWindowPane(CClipartView* view, const QString& title, ui::DockingPane* attachTo,
                                      const QPoint* at, const QSize* size, ui::DockDirection direction) {
    CMainFrame* frame = MainFrame();
    if (!frame || !view)
        return nullptr;
    const unsigned id = AllocateToolWindowId(view);
    if (id == 0)
        return nullptr;
    // A view that kept its window from an earlier pane only changes its id; otherwise a child
    // window is made with it. Either way the view has the id before the pane is created with the
    // same one.
    if (view->isWindow())
        view->setControlId(id);
    else if (!view->createChild(frame, id, QStringLiteral("STATIC")))
        return nullptr;
    CZRDockingPaneManager& panes = frame->GetDockingPaneManager();
    ui::DockingPane* pane = panes.createPane(id, {200, 120}, direction);
    // The rest of the program keeps tool window data on CZRDockingPane, so a pane of another class
    // is given back at once.
    if (!dynamic_cast<CZRDockingPane*>(pane)) {
        panes.destroyPane(pane);
        return nullptr;
    }
    pane->setTitle(title);
    pane->setTabCaption(title);
    view->UpdatePaneIcon();
    view->UpdatePaneTitle(pane);
    if (attachTo) {
        panes.attachPane(pane, attachTo);
    } else {
        const QPoint corner = at ? *at : QPoint(100, 100);
        // An empty size counts as none given, so a window never floats with no area.
        const QSize extent = size && !size->isEmpty() ? *size : QSize(320, 240);
        panes.floatPane(pane, QRect(corner, extent));
    }
    return pane;
}

CClipartView* CFrameToolsEngine::OpenLibraryWindow(CZRLibrary* library, ui::DockingPane* dockWith,
                                                   const QPoint* at) {
    if (!m_pFrame || !library)
        return nullptr;
    return ShowInNewPane(std::make_unique<CClipartView>(library), library->GetName(), dockWith, at);
}

CClipartView* OpenFolderWindow() {
    CMainFrame* frame = MainFrame();
    if (!frame)
        return nullptr;
    platform::FileChooserRequest request;
    request.owner = frame->widget();
    request.folder = true;
    const QString folder = platform::CurrentUserInteraction().ChooseFile(request);
    return folder.isEmpty() ? nullptr : OpenFolderWindowOn(folder);
}

CClipartView* OpenFolderWindowOn(QString folder) {
    if (!MainFrame())
        return nullptr;
    // cleanPath drops a trailing slash except on a root, so the slash is added only where it is
    // missing: "C:/Work/" becomes "C:/Work" and then "C:/Work/" again, while "C:/" stays.
    folder = QDir::cleanPath(folder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return ShowInNewPane(std::make_unique<CClipartView>(folder), folder, nullptr, nullptr);
}

CClipartView* OpenCartulaBrowserWindow(int rootId, CartulaHandle folder, int classRoot) {
    if (!MainFrame())
        return nullptr;
    QUuid document;
    if (folder.notNull()) {
        try {
            document = ZRCartulaAPI::Instance().GetObjectGuid(folder);
        } catch (const ZRPDMExceptionProxy& fault) {
            // A failed lookup is reported but does not stop the opening: the browser is made with
            // a null document id, as for a null folder.
            fault.ReportError(0, 0);
        }
    }
    auto view = std::make_unique<CClipartView>(rootId, &document, classRoot);
    view->SetTitle(ZRGetMessage(libraryid::MsgPdmFolderClosed));
    // The title is copied first because the view is moved from in the call below, and the order in
    // which arguments are evaluated is not fixed.
    const QString title = view->GetTitle();
    return ShowInNewPane(std::move(view), title, nullptr, nullptr);
}

CClipartView* FindOrCreateToolWindow(const QString& name, int kind, const QString& title, const QRect* rect,
                                     ui::DockingPane* attachTo, ui::DockDirection direction) {
    CMainFrame* frame = MainFrame();
    if (!frame)
        return nullptr;
    CZRDockingPaneManager& panes = frame->GetDockingPaneManager();
    if (CClipartView* view = FindToolWindow(name, kind)) {
        // For a window that exists, the wishes are recorded on the view first. Without a pane to
        // dock with nothing else happens, and the view's present pane is not moved.
        view->windowRect = rect ? *rect : QRect();
        view->wantVisible = CClipartView::StateShown;
        // Here floating is true when a pane to dock with was given; RestoreToolWindowsAfterLayout
        // reads it the same way and then docks the window beside a fixed pane.
        view->floating = attachTo != nullptr;
        if (!attachTo)
            return view;
        ui::DockingPane* own = GetWindowDockingPane(view);
        if (own && own != attachTo)
            panes.attachPane(own, attachTo);
        // A view without a pane of its own uses the pane it was to dock with.
        ui::DockingPane* pane = own ? own : attachTo;
        StoreWindowInPane(pane, *view);
        ApplyPaneState(panes, pane, view->wasVisible);
        view->CreateApplicationWindow(pane);
        return view;
    }
    auto view = std::make_unique<CClipartView>(name, kind, title, rect, attachTo != nullptr);
    const QPoint corner = rect ? rect->topLeft() : QPoint();
    const QSize size = rect ? rect->size() : QSize();
    ui::DockingPane* pane = CreateToolWindowPane(view.get(), title, attachTo, rect ? &corner : nullptr,
                                                 rect ? &size : nullptr, direction);
    if (!pane)
        return nullptr;
    StoreWindowInPane(pane, *view);
    view->CreateApplicationWindow(pane);
    return view.release();
}

bool IsToolWindowVisible(const QString& name, int kind) {
    for (CClipartView* view : ToolWindows())
        if (view->IsApplicationWindow() && view->appKey == name && view->windowId == kind)
            if (const ui::DockingPane* pane = GetWindowDockingPane(view))
                return !pane->isClosed() && !pane->isAutoHidden();
    return false;
}

void ShowToolWindow(const QString& name, int kind, bool show) {
    CMainFrame* frame = MainFrame();
    CClipartView* view = frame ? FindToolWindow(name, kind) : nullptr;
    if (!view)
        return;
    // While a layout is being restored, a state already recorded for the window wins over the
    // add-on's request, which is then dropped altogether.
    if (GlobalContainer::Instance().m_bRestoringLayout) {
        if (view->wasVisible != CClipartView::StateNone)
            return;
        view->wantVisible = show ? CClipartView::StateShown : CClipartView::StateClosed;
    } else {
        view->wantVisible = show ? CClipartView::StateShown : CClipartView::StateClosed;
    }
    ui::DockingPane* pane = GetWindowDockingPane(view);
    if (!pane)
        return;
    CZRDockingPaneManager& panes = frame->GetDockingPaneManager();
    // Hiding leaves an auto-hidden pane alone, so it keeps its tab at the frame's edge.
    if (show)
        panes.showPane(pane, false);
    else if (!pane->isAutoHidden())
        panes.closePane(pane);
}

void RefreshCartulaBrowserWindows() {
    for (CClipartView* view : CartulaBrowserWindows())
        view->CreateCartulaControl(GetWindowDockingPane(view));
}

// Each view is detached from its pane before the pane is destroyed, and deleted only after its
// folder has been closed.
void CloseCartulaBrowserWindows(CMainFrame& frame) {
    CZRDockingPaneManager& panes = frame.GetDockingPaneManager();
    for (CClipartView* view : CartulaBrowserWindows()) {
        if (ui::DockingPane* pane = GetWindowDockingPane(view)) {
            pane->attach(nullptr);
            panes.destroyPane(pane);
        }
        view->CloseCartulaFolder();
        delete view;
    }
}

void DestroyAllToolWindows() {
    // Takes the last view again on each turn, so the loop relies on a view's deletion taking it
    // off the list.
    while (CClipartView* view = CClipartView::Tail()) {
        if (ui::DockingPane* pane = GetWindowDockingPane(view))
            pane->attach(nullptr);
        view->DestroyContent();
        delete view;
    }
}

// Views that can go with their pane are deleted here; the others survive with id 0, which tells
// RestoreToolWindowsAfterLayout that they need a new pane and keeps them out of the way of id
// allocation.
void ReleaseToolWindowsForLayout(CMainFrame& frame) {
    CZRDockingPaneManager& panes = frame.GetDockingPaneManager();
    for (ui::DockingPane* pane : panes.panes()) {
        CClipartView* view =
            pane->id() != 0 && dynamic_cast<CZRDockingPane*>(pane) ? FindToolWindowById(pane->id()) : nullptr;
        if (!view)
            continue;
        pane->attach(nullptr);
        if (view->CanDestroyWithPane()) {
            view->DestroyContent();
            delete view;
        } else {
            view->setControlId(0);
            // The add-on's window lives on without a pane until the layout gives it one.
            if (QWidget* own = view->widget()) {
                own->hide();
                own->setParent(frame.widget());
            }
        }
        panes.destroyPane(pane);
    }
    // What the add-on last asked for becomes the state to restore, but only for views that host a
    // window.
    for (CClipartView* view : ToolWindows())
        if (view->IsApplicationWindow() && view->hostedWindow)
            view->wasVisible = view->wantVisible;
}

void RestoreToolWindowsAfterLayout(CMainFrame& frame) {
    CZRDockingPaneManager& panes = frame.GetDockingPaneManager();
    for (CClipartView* view : ToolWindows()) {
        if (!view->IsApplicationWindow())
            continue;
        // An id other than 0 means the view already has a pane to look for. With a hosted window
        // the pane takes the recorded state; without one the pane's own state is remembered and
        // the pane closed, so that no empty pane shows until FindOrCreateToolWindow applies that
        // state.
        if (view->controlId() != 0) {
            ui::DockingPane* pane = GetWindowDockingPane(view);
            if (!pane)
                continue;
            if (view->hostedWindow) {
                ApplyPaneState(panes, pane, view->wasVisible);
            } else {
                view->wasVisible = PaneState(pane);
                panes.closePane(pane);
            }
            continue;
        }
        // Id 0: the view gets a new pane, beside the fixed panes or floating at its last
        // rectangle. An empty rectangle passes null, which selects the default place and size.
        ui::DockingPane* beside = view->floating ? ToolWindowDockPane(frame) : nullptr;
        const QRect rect = view->windowRect;
        const QPoint corner = rect.topLeft();
        const QSize size = rect.size();
        ui::DockingPane* pane =
            CreateToolWindowPane(view, view->GetTitle(), beside, rect.isEmpty() ? nullptr : &corner,
                                 rect.isEmpty() ? nullptr : &size, ui::DockDirection::Left);
        if (!pane) {
            delete view;
            continue;
        }
        StoreWindowInPane(pane, *view);
        if (view->hostedWindow) {
            ApplyPaneState(panes, pane, view->wasVisible);
            view->UpdatePaneIcon();
            view->UpdatePaneTitle(pane);
        } else if (!view->CreateApplicationWindow(pane)) {
            view->wasVisible = PaneState(pane);
            panes.closePane(pane);
        }
    }
}
