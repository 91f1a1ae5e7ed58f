// How a clip-art view copies, moves and deletes the files it lists: through the workspace clip
// object for the edit commands and drags between views, and into the desktop's trash for Delete.
#include "kernel_api/extracted_objects.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/clipart_view.h"
#include "library/file_transfer.h"
#include "library/library_ids.h"
#include "library/library_items.h"
#include "library/tool_windows.h"
#include "platform/core/shell_files.h"
#include "platform/core/texts.h"
#include "platform/ui/command_update.h"

#include <QAbstractItemView>

namespace {

constexpr unsigned kStrDeletingFiles = 40700;
constexpr unsigned kCmdDelete = 1131;

const QString kDrawings = QLatin1String(kDrawingsFormat);
const QString kLibraries = QLatin1String(kLibrariesFormat);

// The list also holds sub-folder and up entries, which can be selected but name no file to
// transfer.
bool IsFileItem(const ClipartItem* item) {
    return item && (item->kind == ClipartItem::Drawing || item->kind == ClipartItem::Picture);
}

// The folder the clip object's files come from: the library's folder and sub-folder, or the
// folder of a folder view.
QString SourceFolderOf(const CClipLib& source) {
    return source.path + source.subFolder;
}

} // namespace

// Gives the paths in list order; the result is empty without a list, or when the selection holds
// no drawing or picture.
QStringList CClipartView::SelectedFilePaths() const {
    QStringList paths;
    for (int row = 0; listCtrl && row < listCtrl->count(); ++row)
        if (listCtrl->isSelected(row) && IsFileItem(listCtrl->Item(row)))
            paths << listCtrl->Item(row)->path;
    return paths;
}

// Fills the clip object that PasteItems later reads, possibly in another view. Nothing is
// transferred here: even a cut only marks its rows, and the files stay where they are until the
// paste.
void CClipartView::TakeSelection(bool cut) {
    // Without a selection the clip object keeps what an earlier copy or cut put there.
    if (!SelectedItem())
        return;
    WaitCursor wait;
    NotifyBrowser(wsview::ClipReset);
    CClipObj& clip = WSClipObj();
    clip.ClearObject();
    // Assigned rather than added, so a copy that follows a cut leaves Cut unset and its paste
    // doesn't move the files.
    clip.flags = CClipObj::Files | (cut ? CClipObj::Cut : 0u);
    if (m_library) {
        clip.sourceLibrary = CClipObj::ClipLibrary(m_library);
        clip.sourceWorkspace = m_library->GetWorkSpace();
    }
    // Only a cut records the view it came from, the one whose rows are marked below.
    if (cut)
        clip.sourceWindow = this;
    for (int row = 0; row < listCtrl->count(); ++row) {
        if (!listCtrl->isSelected(row) || !IsFileItem(listCtrl->Item(row)))
            continue;
        clip.files << listCtrl->Item(row)->path;
        if (cut)
            listCtrl->setItemCut(row, true);
    }
}

void CClipartView::CopyItems() {
    TakeSelection(false);
}

void CClipartView::CutItems() {
    TakeSelection(true);
}

void CClipartView::PasteItems() {
    CClipObj& clip = WSClipObj();
    // A clip object without the Files flag holds nothing that can be pasted here.
    if (!(clip.flags & CClipObj::Files) || !listCtrl)
        return;
    WaitCursor wait;
    // Read before the transfer starts, since the clip object and its flags may be cleared while it
    // runs.
    const bool move = clip.flags & CClipObj::Cut;
    // A paste lands in the library's own folder, whatever sub-folder the view shows.
    const QString target = m_library ? m_library->GetPath(false) : m_folderPath;
    // The list is copied: a completed cut may clear the clip object on the way.
    const FileTransferReport report =
        TransferFiles({clip.files, target, move}, [&](const QString&, const QString&) {
            // Lists the folder again from inside the transfer, so this view is up to date before
            // the browser hears of a move.
            Refresh();
            if (move)
                NotifyBrowser(wsview::MovePasted);
        });
    ReportFailedTransfers(report);
}

void CClipartView::DeleteItems() {
    // A selection of folder entries alone gives an empty list, and nothing is asked or deleted.
    const QStringList paths = SelectedItem() ? SelectedFilePaths() : QStringList();
    if (paths.isEmpty())
        return;
    WaitCursor wait;
    // Nothing of the kernel may still hold one of the files.
    CCollectorForExtractingObjects::Instance().DeleteUnusedObjects(false);
    const platform::DeleteResult result =
        platform::DeleteToTrash(paths, false, platform::LoadText(kStrDeletingFiles));
    // The list is filled again only if a file really went; after a refusal the view keeps its rows
    // and selection.
    if (result.confirmed && !result.deleted.isEmpty())
        Refresh();
}

// The clip object must be complete before RunDrag starts, because the drag handlers of the view
// under the pointer read the source folder and the files from it, not from the drag data. The data
// carries just the format and this view's identity.
void CClipartView::BeginItemDrag(int row, QPoint) {
    if (row < 0 || !listCtrl || row >= listCtrl->count())
        return;
    listCtrl->setFocusedRow(row);
    NotifyBrowser(wsview::ClipReset);
    CClipObj& clip = WSClipObj();
    clip.ClearObject();
    clip.flags |= CClipObj::Files;
    if (m_library) {
        clip.sourceLibrary = CClipObj::ClipLibrary(m_library);
        // OnWSGDragOver compares folders through SourceFolderOf, which needs the sub-folder:
        // library folder "D:/lib/" with "bolts/" gives "D:/lib/bolts/".
        clip.sourceLibrary->subFolder = m_subFolder;
    } else {
        clip.sourceLibrary = std::make_unique<CClipLib>();
        // SourceFolderOf builds on path, so a folder view must set it as well as folder.
        clip.sourceLibrary->folder = clip.sourceLibrary->path = m_folderPath;
    }
    // The drag carries all selected files; the row it began on only gives the focus and the
    // picture.
    clip.files = SelectedFilePaths();
    clip.dragImages = this;
    const ui::DropEffect effect =
        ui::RunDrag(listCtrl->view(), std::make_unique<ui::LocalDragData>(kDrawings, m_dragIdentity),
                    listCtrl->itemPixmap(row));
    // Only a move takes files out of this folder, so after a copy or a cancelled drag the list
    // still holds.
    if (effect != ui::DropEffect::Move)
        return;
    Refresh();
    if (m_library)
        NotifyBrowser(wsview::LibraryContentChanged, m_library);
}

ui::DropEffect CClipartView::OnWSGDragEnter(const QMimeData&, unsigned, QPoint) {
    // The drag image follows the pointer by itself.
    return ui::DropEffect::None;
}

// Decides the effect from the clip object that BeginItemDrag filled. Drawings are refused without
// a source, and libraries can only be copied.
ui::DropEffect CClipartView::OnWSGDragOver(const QMimeData& data, unsigned keyState, QPoint) {
    if (!listCtrl)
        return ui::DropEffect::None;
    if (data.hasFormat(kDrawings)) {
        const CClipLib* source = WSClipObj().sourceLibrary.get();
        // Within one library (or between two folder views) nothing is dropped.
        if (!source || source->library == m_library)
            return ui::DropEffect::None;
        // A library view and a folder view can show the same folder. Dragging from a library at
        // "D:/lib/" to a folder view of "D:/lib/" is therefore refused, though the library test
        // above lets it through.
        return SameFolder(SourceFolderOf(*source), CurrentFolder()) ? ui::DropEffect::None
                                                                    : EffectByKeys(keyState);
    }
    if (data.hasFormat(kLibraries))
        return ui::DropEffect::Copy;
    return ui::DropEffect::None;
}

// The files arrive in the folder the view shows, sub-folder included, whereas PasteItems uses the
// library's own folder.
bool CClipartView::OnWSGDrop(const QMimeData& data, ui::DropEffect effect, QPoint) {
    if (!listCtrl)
        return false;
    if (data.hasFormat(kDrawings)) {
        WaitCursor wait;
        QString lastAdded;
        bool first = true;
        QStringList added;
        const FileTransferReport report =
            TransferFiles({WSClipObj().files, CurrentFolder(), effect == ui::DropEffect::Move},
                          [&](const QString&, const QString& path) {
                              if (first) {
                                  // The old selection goes only when the first file arrives, so a
                                  // drop that transfers nothing leaves it as it was.
                                  for (int row : listCtrl->selectedRows())
                                      listCtrl->select(row, false);
                                  listCtrl->setFocusedRow(-1);
                                  first = false;
                              }
                              const int kind = GetFileKind(path);
                              // A file of another kind is transferred too, but gets no row and is
                              // not selected afterwards.
                              const bool listed =
                                  (kind == ClipartItem::Drawing || kind == ClipartItem::Picture) &&
                                  AddFileItem(*this, listCtrl->count(), path, kind) >= 0;
                              lastAdded = listed ? path : QString();
                              if (listed)
                                  added << path;
                          });
        ReportFailedTransfers(report);
        if (lastAdded.isEmpty())
            return false;
        if (m_library)
            NotifyBrowser(wsview::LibraryContentChanged, m_library);
        // The notice lists this view anew too: the added items are selected again by path.
        for (int row = 0; row < listCtrl->count(); ++row)
            if (added.contains(listCtrl->Item(row)->path)) {
                listCtrl->select(row, true);
                if (listCtrl->Item(row)->path == lastAdded)
                    listCtrl->setFocusedRow(row);
            }
        return true;
    }
    if (data.hasFormat(kLibraries)) {
        // Copied: a tree node may go while libraries are added.
        std::vector<CZRLibrary*> libraries;
        for (const CClipLib& clipped : WSClipObj().libraries)
            if (clipped.library)
                libraries.push_back(clipped.library);
        for (CZRLibrary* library : libraries)
            AddLibrary(library);
        return true;
    }
    return false;
}

void CClipartView::RegisterTransferCommands() {
    ui::MessageMap& map = messageMap();
    map.onCommand(wscmd::Copy, [this](unsigned) { CopyItems(); });
    map.onCommand(wscmd::Cut, [this](unsigned) { CutItems(); });
    map.onCommand(wscmd::Paste, [this](unsigned) { PasteItems(); });
    map.onCommand(kCmdDelete, [this](unsigned) { DeleteItems(); });
    // Asks only for a selected item, not for a file; the handlers pass over folder entries
    // themselves.
    const auto selected = [this](ui::CommandUpdate& update) {
        update.enable(listCtrl && SelectedItem() != nullptr);
    };
    for (unsigned id : {wscmd::Copy, wscmd::Cut, kCmdDelete})
        map.onUpdate(id, selected);
    // Depends on the clip object and not on the selection, so files taken in one view can be
    // pasted in another.
    map.onUpdate(wscmd::Paste, [this](ui::CommandUpdate& update) {
        update.enable(listCtrl && (WSClipObj().flags & CClipObj::Files));
    });
}
