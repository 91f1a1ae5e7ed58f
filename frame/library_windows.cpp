// Library windows: clip-art views that the library browser opens on one library each.
#include "frame/frame_ids.h"
#include "frame/frame_tools_engine.h"
#include "frame/main_frame.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/clipart_view.h"

#include <QPoint>

#include <memory>

CClipartView* CFrameToolsEngine::OpenLibraryWindow(CZRLibrary* library, ui::DockingPane* dockWith,
                                                   const QPoint* at) {
    if (!m_pFrame || !library)
        return nullptr;
    CZRDockingPaneManager& panes = m_pFrame->GetDockingPaneManager();
    // Takes the lowest id in the tool window range that neither a pane nor a tool window uses.
    // When all are taken the loop ends one past the last id, and no window opens.
    unsigned id = frameid::ToolWindowFirst;
    while (id <= frameid::ToolWindowLast && (panes.FindPane(id) || FindToolWindowById(id)))
        ++id;
    if (id > frameid::ToolWindowLast)
        return nullptr;
    // Owned here until the end, so each early return destroys the view; release then gives up that
    // ownership.
    auto view = std::make_unique<CClipartView>(library);
    if (!view->createChild(m_pFrame, id, QStringLiteral("STATIC"), false))
        return nullptr;
    ui::DockingPane* pane = panes.createPane(id, {240, 240}, ui::DockDirection::Left, dockWith);
    if (!pane)
        return nullptr;
    pane->setTitle(library->GetName());
    view->CreateContent(pane);
    pane->attach(view.get());
    // The position counts only for a window that is not docked with another pane.
    if (!dockWith && at)
        panes.floatPane(pane, QRect(*at, QSize(240, 320)));
    panes.showPane(pane);
    return view.release();
}
