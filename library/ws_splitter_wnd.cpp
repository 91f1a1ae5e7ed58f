/*
 * Drives the library browser's two panes: a selection in the tree feeds the preview, while
 * commands and view messages decide which preview is shown and on which side. The preview is built
 * in CreateSecondPane() from the kind held in the view options, so ShowPreview() stores that kind
 * before it changes the layout. Most methods return early until Create() has made the tree pane.
 * Open and insert requests go to the main window as one registered message with a fragment record:
 * posted for a plain selection, sent for an explicit request.
 */
#include "library/ws_splitter_wnd.h"

#include "kernel_api/window_messages.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/clipart_view.h"
#include "library/fragment_path.h"
#include "library/library_ids.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/command_update.h"
#include "platform/ui/messages.h"
#include "platform/ui/registered_messages.h"

#include <QApplication>
#include <QCursor>
#include <QSplitter>
#include <QWidget>

namespace {

constexpr unsigned kFirstPaneId = 0xE900;
// All four are measured along the split direction. SetPreviewLayout() uses the first three to keep
// both panes usable, StopTracking() the last one to drop a drag that ends too near the start.
constexpr int kMinimumColumn = 30, kMinimumRow = 40, kEdgeMargin = 40, kCancelDistance = 25;

ui::MsgId ZRCommandMessage() {
    return ui::registerMessage(QStringLiteral("WM_ZRCOMMAND"));
}

// The record of the posted selection; it outlives the post.
CFragmentPath& SelectedRecord() {
    static CFragmentPath record;
    return record;
}

} // namespace

// The controller.

CWSViewCtrl::CWSViewCtrl() : viewParam(&WSViewParam()) {}

CWSViewCtrl::~CWSViewCtrl() {
    // For a CWSSplitterWnd both pointers are already empty here, because its own destructor resets
    // them first.
    previewPane.reset();
    treeListPane.reset();
}

int CWSViewCtrl::SetWorkspaceGroup(CWSGroup* group, CWSViewParam* options) {
    if (!treeListPane)
        return 0;
    wsGroup = group;
    viewParam = options;
    CWSGTreeNListCtrl& pane = *treeListPane;
    // Redraw stays off until options, group and view mode are all in place, so no mixture of the
    // old and new state is painted.
    pane.setRedraw(false);
    pane.SetViewParam(options);
    pane.SetGroup(group);
    if (options)
        pane.SetViewMode(pane.GetViewMode());
    pane.ApplyViewMode();
    pane.setRedraw(true);
    return 1;
}

// Announces a document to the main window and feeds the preview; the two parts are independent.
// The result is 0 on every path, so callers cannot tell from it whether anything was shown.
int CWSViewCtrl::OnSelectItem(ui::TreeItem item) {
    if (!treeListPane || !item)
        return 0;
    CWSGTreeCtrl& tree = treeListPane->Tree();
    if (!tree.Contains(item))
        return 0;
    const CWSGItemData* record = tree.Record(item);
    if (!record)
        return 0;
    // Only a document directly below a library is announced, and not during a library fill. The
    // message is posted, so it is handled after this call has returned; a local record would be
    // gone by then.
    if (record->kind == CWSGItemData::KindDocument && !CWSGTreeCtrl::LibraryFillInProgress()) {
        const CWSGItemData* parent = tree.Record(tree.parentItem(item));
        ui::Window* main = ui::mainWindow();
        if (parent && parent->kind == CWSGItemData::KindLibrary && main) {
            CFragmentPath& selected = SelectedRecord();
            selected = CFragmentPath();
            SetFragmentPath(record->name, parent->library, QString(), &selected);
            main->post(ZRCommandMessage(), fragment_request::Selected, 0, &selected);
        }
    }
    // Reset() sets followSelection to 0 while it rebuilds, which keeps selection changes during
    // the rebuild away from the preview.
    if (previewPane && followSelection == 1 && previewPane->isWindow()) {
        switch (record->kind) {
        case CWSGItemData::KindGroup:
        case CWSGItemData::KindWorkspace:
            previewPane->SetGroup(record->group, true);
            break;
        case CWSGItemData::KindLibrary:
            previewPane->SetLibrary(record->library, true);
            break;
        case CWSGItemData::KindDocument:
        case CWSGItemData::KindPicture:
        case CWSGItemData::KindPictureDocument:
            previewPane->SetFile(record->name, true);
            break;
        default:
            break;
        }
    }
    return 0;
}

// The group pointer is cleared last. From then on Reset() and RefreshContent() do nothing until
// SetWorkspaceGroup() supplies a group again.
void CWSViewCtrl::Reset() {
    if (!treeListPane || !wsGroup)
        return;
    const int follow = followSelection;
    followSelection = 0;
    CWSGTreeNListCtrl& pane = *treeListPane;
    pane.setRedraw(false);
    pane.Tree().Rebuild(true);
    pane.List().ShowFolder(std::nullopt, true);
    pane.SetViewMode(CWSGTreeNListCtrl::ModeTree);
    pane.setRedraw(true);
    followSelection = follow;
    wsGroup = nullptr;
}

int CWSViewCtrl::RefreshContent() {
    if (!treeListPane || !wsGroup)
        return 0;
    treeListPane->SetViewParam(viewParam);
    treeListPane->RefreshContent();
    return 1;
}

// The splitter.

CWSSplitterWnd::CWSSplitterWnd() {
    ownerWnd = this;
    RegisterCommands();
}

CWSSplitterWnd::~CWSSplitterWnd() {
    // The panes' widgets are the splitter's children: they go before it.
    previewPane.reset();
    treeListPane.reset();
}

bool CWSSplitterWnd::Create(ui::Window* parent, unsigned id) {
    if (!create(parent, id))
        return false;
    auto pane = std::make_unique<CWSGTreeNListCtrl>();
    // treeListPane is filled only after the pane exists and is placed. A failure leaves it null,
    // which the other methods test for.
    if (!pane->Create(this, kFirstPaneId)) {
        destroyWindow();
        return false;
    }
    pane->widget()->setMinimumSize(20, 20);
    setFirstPane(pane.get());
    treeListPane = std::move(pane);
    return true;
}

// Gives null when there is no tree to preview from or a preview already exists. Kind 1 makes the
// property preview; any other kind, or missing options, the drawing preview.
ui::Window* CWSSplitterWnd::CreateSecondPane(Layout layout, const QSize& size) {
    if (!treeListPane || previewPane)
        return nullptr;
    std::unique_ptr<CWSPreviewWnd> preview;
    if (viewParam && viewParam->previewKind == 1)
        preview = std::make_unique<CWSPropertyPV>();
    else
        preview = std::make_unique<CWSDrawingPV>();
    // The id tells the position: one step for a pane to the right (0xE901), sixteen for a pane
    // below (0xE910).
    const unsigned id = layout == Columns ? kFirstPaneId + 1 : kFirstPaneId + 16;
    if (!preview->Create(this, QRect(QPoint(0, 0), size), id))
        return nullptr;
    QWidget* tree = treeListPane->Tree().widget();
    const QFont font = tree ? tree->font() : QApplication::font();
    preview->SetFont(&font);
    // The member must be set before ShowInPreview(), which works on previewPane. The call itself
    // is needed because the present selection was made before this pane existed.
    previewPane = std::move(preview);
    ShowInPreview(treeListPane->GetSelectedItem());
    previewPane->show(true);
    return previewPane.get();
}

// Unlike OnSelectItem(), this posts nothing to the main window and ignores followSelection.
void CWSSplitterWnd::ShowInPreview(ui::TreeItem item) {
    if (!previewPane || !item || !treeListPane)
        return;
    const CWSGItemData* record = treeListPane->Tree().Record(item);
    if (!record)
        return;
    if (record->kind == CWSGItemData::KindGroup || record->kind == CWSGItemData::KindWorkspace)
        previewPane->SetGroup(record->group, true);
    else if (record->kind == CWSGItemData::KindLibrary)
        previewPane->SetLibrary(record->library, true);
    else if (record->IsFile())
        previewPane->SetFile(record->name, true);
}

// The focus moves to the tree while the preview still exists, so it is not lost along with the
// destroyed widget.
void CWSSplitterWnd::DeleteSecondPane() {
    if (previewPane && previewPane->widget() && previewPane->widget()->hasFocus() && treeListPane)
        treeListPane->setFocus();
    previewPane.reset();
}

// The ratio is the first pane's share of the client size: 300 of 1200 gives 0.25. With a single
// pane or a size of zero the stored ratio stays, so the next split can use it again.
void CWSSplitterWnd::StoreSplitRatio() {
    if (!viewParam || layout() == Single)
        return;
    const int total = layout() == Columns ? clientWidth() : clientHeight();
    if (total > 0)
        viewParam->splitRatio = double(firstPaneSize()) / total;
}

// Reading the options has a side effect: the current split ratio is written into them first, so
// the caller gets the value on screen.
CWSViewParam* CWSSplitterWnd::GetViewParam() {
    StoreSplitRatio();
    return viewParam;
}

// Any change starts by removing the present preview. An unknown layout therefore ends with one
// pane and 0, while a window too small to split also ends with one pane but returns 1. The options
// take the new layout only after a successful split; Single is not stored, so the last real layout
// is remembered.
int CWSSplitterWnd::SetPreviewLayout(int wanted) {
    if (wanted == GetPreviewLayout())
        return 1;
    unsplit();
    if (wanted == Single)
        return 1;
    if (wanted != Columns && wanted != Rows)
        return 0;
    const int total = wanted == Columns ? clientWidth() : clientHeight();
    const double ratio = viewParam ? viewParam->splitRatio : 0.5;
    // A total of 1000 with ratio 0.02 gives 20, raised to 40. A total of 60 with ratio 0.5 gives
    // 30, raised to 40 and then cut to 20, which is below both minimums, so no split is made.
    int size = int(total * ratio);
    size = std::max(size, kEdgeMargin);
    size = std::min(size, total - kEdgeMargin);
    if (size >= (wanted == Columns ? kMinimumColumn : kMinimumRow) && split(Layout(wanted), size) &&
        viewParam)
        viewParam->previewLayout = wanted;
    return 1;
}

int CWSSplitterWnd::ShowPreview(int kind, int wanted) {
    if (wanted != Single) {
        if (viewParam) {
            viewParam->previewShown = true;
            viewParam->previewKind = kind;
        }
        // SetPreviewLayout() returns at once when the layout is unchanged. Going through Single
        // forces the pane to be made anew, which is how a changed kind takes effect.
        if (GetPreviewLayout() != Single)
            SetPreviewLayout(Single);
        return SetPreviewLayout(wanted);
    }
    if (viewParam)
        viewParam->previewShown = false;
    return SetPreviewLayout(Single);
}

// Only the panes are emptied. The view options keep previewShown, kind and layout, so
// SetWorkspaceGroup() with the same options brings the preview back.
void CWSSplitterWnd::ClearContent() {
    Reset();
    unsplit();
}

void CWSSplitterWnd::StopTracking(bool accept) {
    if (accept && isTracking()) {
        // A drop at 20 cancels the drag and the old split remains; a drop at 25 is still accepted.
        const bool nearEdge =
            (layout() == Columns || layout() == Rows) && trackerPosition() < kCancelDistance;
        if (nearEdge)
            accept = false;
    }
    Splitter::StopTracking(accept);
    // The ratio is taken after the base class has ended the drag, because it is computed from the
    // resulting pane size.
    if (accept)
        StoreSplitRatio();
}

int CWSSplitterWnd::SetWorkspaceGroup(CWSGroup* group, CWSViewParam* options) {
    if (treeListPane) {
        // The nodes' records point to groups and libraries of the old workspace group, so they go
        // before the new group is set.
        treeListPane->List().ClearItems();
        treeListPane->Tree().DeleteAllNodes();
    }
    const int result = CWSViewCtrl::SetWorkspaceGroup(group, options);
    if (result == 1) {
        if (viewParam && viewParam->previewShown)
            ShowPreview(viewParam->previewKind, viewParam->previewLayout);
        else
            SetPreviewLayout(Single);
    }
    RefreshContent();
    return result;
}

// Opens a window for library nodes only, and only when libraryWindows is 1. The screen position is
// not used. On 0 the OpenLibrary message handler beeps.
int CWSSplitterWnd::OpenItem(ui::TreeItem item, int, int) {
    if (libraryWindows != 1 || !item || !treeListPane)
        return 0;
    const CWSGItemData* record = treeListPane->Tree().Record(item);
    if (!record || record->kind != CWSGItemData::KindLibrary || !record->library)
        return 0;
    CClipartView* view = OpenLibraryWindow(record->library, nullptr, nullptr);
    if (!view)
        return 0;
    view->defaultAction = viewParam ? viewParam->defaultAction : CWSViewParam::ActionOpen;
    return 1;
}

// The way picks the request: 0 opens, 1 inserts, 2 is the second kind of insert. The message is
// sent, not posted, so the local record lives until it has been handled. The result is 1 even when
// there is no main window to receive it.
int CWSSplitterWnd::SendFragmentRequest(const QString& path, CZRLibrary* library, int way) {
    static constexpr unsigned kByWay[] = {fragment_request::Open, fragment_request::Insert,
                                          fragment_request::InsertSecond};
    if (way < 0 || way > 2)
        return 0;
    CFragmentPath request;
    SetFragmentPath(path, library, QString(), &request);
    if (ui::Window* main = ui::mainWindow())
        main->send(ZRCommandMessage(), kByWay[way], 0, &request);
    return 1;
}

void CWSSplitterWnd::RequestSelected(int way) {
    if (!treeListPane)
        return;
    CWSGTreeCtrl& tree = treeListPane->Tree();
    ui::TreeItem item = treeListPane->GetSelectedItem();
    // Only a file has something to open or insert.
    const CWSGItemData* record = tree.Record(item);
    if (!record || !record->IsFile())
        return;
    const CWSGItemData* parent = tree.Record(tree.parentItem(item));
    // The path is copied, so it does not depend on the record staying in the tree while the
    // request is handled.
    SendFragmentRequest(QString(record->name), parent ? parent->LibraryOf() : nullptr, way);
}

void CWSSplitterWnd::RegisterCommands() {
    ui::MessageMap& map = messageMap();
    map.onCommand(wscmd::Open, [this](unsigned) { RequestSelected(0); });
    map.onCommand(wscmd::Insert, [this](unsigned) { RequestSelected(1); });
    map.onCommand(wscmd::InsertSecond, [this](unsigned) { RequestSelected(2); });
    map.onCommand(wscmd::OpenLibraryWindow, [this](unsigned) {
        ui::TreeItem item = treeListPane ? treeListPane->GetSelectedItem() : nullptr;
        const QPoint cursor = QCursor::pos();
        OpenItem(item, cursor.x(), cursor.y());
    });
    map.onCommand(wscmd::PreviewRight, [this](unsigned) { SetPreviewLayout(Columns); });
    map.onCommand(wscmd::PreviewBelow, [this](unsigned) { SetPreviewLayout(Rows); });
    map.onCommand(wscmd::PreviewHide, [this](unsigned) { ShowPreview(0, Single); });
    // A preview that is visible keeps its side. Otherwise the last layout from the options is
    // used, and Rows when there is none.
    map.onCommand(wscmd::PreviewDrawing, wscmd::PreviewProperties, [this](unsigned id) {
        int shown = GetPreviewLayout();
        if (shown == Single)
            shown = viewParam && viewParam->previewLayout ? viewParam->previewLayout : Rows;
        ShowPreview(id == wscmd::PreviewDrawing ? 0 : 1, shown);
    });
    map.onUpdate(wscmd::PreviewRight, wscmd::PreviewBelow, [this](ui::CommandUpdate& update) {
        update.enable(GetPreviewLayout() != Single);
        update.setRadio(update.id() ==
                            (GetPreviewLayout() == Columns ? wscmd::PreviewRight : wscmd::PreviewBelow) &&
                        GetPreviewLayout() != Single);
    });
    map.onUpdate(wscmd::PreviewHide, wscmd::PreviewProperties, [this](ui::CommandUpdate& update) {
        update.enable(true);
        // GetViewParam() is called for the options, but it also stores the split ratio on each
        // such update.
        const CWSViewParam* options = GetViewParam();
        const unsigned marked = GetPreviewLayout() == Single           ? wscmd::PreviewHide
                                : options && options->previewKind == 1 ? wscmd::PreviewProperties
                                                                       : wscmd::PreviewDrawing;
        update.setRadio(update.id() == marked);
    });
}

int CWSSplitterWnd::OnViewCommand(unsigned code, const ui::Message& m) {
    switch (code) {
    case wsview::GetPreviewLayout:
        return GetPreviewLayout();
    case wsview::ShowPreview:
        // The low 16 bits of lParam hold the kind, the next 16 the layout: 0x00020001 means kind 1
        // in layout 2.
        return ShowPreview(int(m.lParam & 0xFFFF), int((m.lParam >> 16) & 0xFFFF));
    case wsview::OpenLibrary: {
        const ui::TreeItem* item = ui::payloadAs<ui::TreeItem>(m);
        const QPoint corner =
            ownerWnd && ownerWnd->widget() ? ownerWnd->widget()->mapToGlobal(QPoint(0, 0)) : QPoint();
        if (!OpenItem(item ? *item : nullptr, corner.x() + 15, corner.y() + 15))
            QApplication::beep();
        return 0;
    }
    case wsview::SelectionChanged: {
        const ui::TreeItem* item = ui::payloadAs<ui::TreeItem>(m);
        OnSelectItem(item ? *item : nullptr);
        return 0;
    }
    default:
        // Codes in this range are meant for the tree pane and are passed on unchanged; its answer
        // is not returned.
        if (code >= wsview::MovePasted && code <= wsview::LibraryContentChanged && treeListPane)
            treeListPane->send(m.id, m.wParam, m.lParam, m.payload);
        return 0;
    }
}

bool CWSSplitterWnd::OnWndMsg(const ui::Message& m, ui::LResult& result) {
    // A preview wanted while the pane was too small to split comes once the pane has room.
    if (m.id == ui::msg::Size && viewParam && viewParam->previewShown && layout() == Single &&
        viewParam->previewLayout != Single && treeListPane && !isTracking())
        SetPreviewLayout(viewParam->previewLayout);
    // The id is tested for zero first, so a message numbered 0 is not taken for a view command
    // while no id is set.
    if (g_wmWSViewCmd && m.id == g_wmWSViewCmd) {
        result = OnViewCommand(unsigned(m.wParam & 0xFFFF), m);
        return true;
    }
    return Splitter::OnWndMsg(m, result);
}
