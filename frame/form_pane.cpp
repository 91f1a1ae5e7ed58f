// The form pane (1016): one docking pane in which the kernel shows a form of its own, floating
// near the main window's bottom-right corner the first time and sized to what the form wants.
#include "frame/frame_ids.h"
#include "frame/frame_parts_proxy.h"
#include "frame/main_frame.h"
#include "frame/zr_docking.h"
#include "frame/zr_splitter.h"
#include "kernel_api/documents/dock_form_view.h"
#include "platform/ui/resource_icons.h"

#include <QDockWidget>

namespace {

constexpr QSize kNewPaneSize(120, 200);
// Asks a form for its least size.
constexpr QSize kEmptyProposal(0, 0);
constexpr int kRightGap = 30, kBottomGap = 50;

CZRDockingPaneManager* Panes() {
    CMainFrame* frame = GetMainFrame();
    return frame ? &frame->GetDockingPaneManager() : nullptr;
}

ui::DockingPane* FormPane() {
    CZRDockingPaneManager* panes = Panes();
    return panes ? panes->findPane(frameid::PaneExpandedForm) : nullptr;
}

// Where a new form pane floats: left of the main window's right edge and above its bottom by
// the form's own size.
QRect NewFormPaneRect(const QRect& mainWindow, QSize form) {
    return QRect(QPoint(mainWindow.right() - form.width() - kRightGap,
                        mainWindow.bottom() - form.height() - kBottomGap),
                 QPoint(mainWindow.right() - kRightGap, mainWindow.bottom() - kBottomGap));
}

} // namespace

void FramePartsProxy::ShowFormPane(CBaseDockFormView* form) {
    CZRDockingPaneManager* panes = Panes();
    CMainFrame* frame = GetMainFrame();
    if (!panes || !frame || !form)
        return;
    ui::DockingPane* pane = FormPane();
    const bool created = !pane;
    if (created)
        pane = panes->createPane(frameid::PaneExpandedForm, kNewPaneSize, ui::DockDirection::Right);
    if (!pane)
        return;
    if (form->GetIcon() != 0)
        if (const QIcon icon = LoadResourceIcon(form->GetIcon()); !icon.isNull()) {
            panes->images().setIcon(frameid::PaneExpandedForm, icon);
            pane->setIcon(icon);
        }
    pane->setTitle(form->Caption());
    pane->setTabCaption(form->Caption());
    pane->attach(form);
    DeferMiniFrameRepaint = true;
    if (created) {
        const QSize best = form->GetBestSize(kEmptyProposal);
        panes->floatPane(pane, NewFormPaneRect(frame->widget()->frameGeometry(), best));
    } else {
        panes->showPane(pane, false);
    }
    FitFormPane();
    DeferMiniFrameRepaint = false;
    CZRDockingPaneMiniWnd::InvalidateDeferred();
}

void FramePartsProxy::CloseFormPane() {
    if (ui::DockingPane* pane = FormPane()) {
        pane->attach(nullptr);
        Panes()->closePane(pane);
    }
}

void FramePartsProxy::FitFormPane() {
    ui::DockingPane* pane = FormPane();
    auto* form = pane ? dynamic_cast<CBaseDockFormView*>(pane->window()) : nullptr;
    if (!form || !pane->isFloating() || !pane->dock())
        return;
    const QSize least = form->GetBestSize(kEmptyProposal);
    pane->setMinTrackSize(least);
    QDockWidget* floating = pane->dock();
    const QSize wanted = form->GetBestSize(floating->size()).expandedTo(floating->minimumSize());
    QRect rect = floating->geometry();
    rect.setSize(wanted);
    floating->setGeometry(rect);
    floating->update();
}

void FramePartsProxy::RefreshSplitBars(ui::Window* window) {
    if (CZRSplitter* splitter = FindSplitterAbove(window))
        splitter->RefreshSplitBars();
}
