// The content list's drags and drops: drawings onto libraries, groups and libraries onto groups
// of the same list, through the tree's node operations.
#include "kernel_api/workspace/ws_model.h"
#include "library/library_items.h"
#include "library/ws_list_ctrl.h"
#include "library/ws_tree_ctrl.h"

#include <QMimeData>

namespace {

// QMimeData::hasFormat takes a QString, so the format names are converted once here rather than on
// each mouse move.
const QString kDrawings = QLatin1String(kDrawingsFormat);
const QString kLibraries = QLatin1String(kLibrariesFormat);
const QString kGroups = QLatin1String(kGroupsFormat);

} // namespace

// Fills the clip object from the tree's selection, runs the drag and then lets the tree finish it.
// A row without a node in the tree, or of another kind than group, library or file, starts no
// drag.
void CWSGListCtrl::OnBeginDrag(int row, const QPoint&) {
    if (!m_tree)
        return;
    // TakeSelection works on the tree, so the list's selection has to reach it first.
    SyncSelectionToTree();
    const CWSGItemData* record = Record(row);
    if (!record || !m_tree->Contains(record->treeItem))
        return;
    const bool items = record->kind == CWSGItemData::KindGroup || record->kind == CWSGItemData::KindLibrary;
    if (!items && !record->IsFile())
        return;
    ui::TreeItem node = record->treeItem;
    // The list fills the clip object as a copy does: no groups-hidden mark.
    m_tree->TakeSelection(node, CWSGTreeCtrl::Take::Copy);
    CClipObj& clip = WSClipObj();
    const QString format = DragFormatOf(clip);
    if (format.isEmpty())
        return;
    QPixmap image;
    if (style() == Style::LargeIcons && record->IsFile()) {
        image = itemPixmap(row);
        clip.dragImages = this;
    }
    const ui::DropEffect effect =
        ui::RunDrag(view(), std::make_unique<ui::LocalDragData>(format, m_dragIdentity), image);
    if (effect == ui::DropEffect::None)
        return;
    // Read after the drag, because a drop on this same list may have shown another folder. If
    // AfterDrag leaves the node out of the tree, the stored folder is shown.
    ui::TreeItem folder = m_currentFolder;
    m_tree->AfterDrag(node, effect);
    ShowFolder(m_tree->Contains(folder) ? std::optional<ui::TreeItem>(folder) : std::nullopt, true);
}

// Nothing is accepted on entry; OnWSGDragOver picks the effect from the row under the pointer.
ui::DropEffect CWSGListCtrl::OnWSGDragEnter(const QMimeData&, unsigned, QPoint) {
    return ui::DropEffect::None;
}

ui::DropEffect CWSGListCtrl::OnWSGDragOver(const QMimeData& data, unsigned keyState, QPoint point) {
    const CWSGItemData* record = Record(hitTest(point));
    if (!record)
        return ui::DropEffect::None;
    // A file row stands for the library that holds it, so drawings may be dropped there too.
    if (data.hasFormat(kDrawings))
        return record->kind == CWSGItemData::KindLibrary || record->IsFile() ? EffectByKeys(keyState)
                                                                             : ui::DropEffect::None;
    if (data.hasFormat(kLibraries) || data.hasFormat(kGroups))
        return record->IsGroupKind() ? EffectByKeys(keyState) : ui::DropEffect::None;
    return ui::DropEffect::None;
}

// Checks more than OnWSGDragOver does: the node must still be in the tree, and groups and
// libraries must come from this list.
bool CWSGListCtrl::OnWSGDrop(const QMimeData& data, ui::DropEffect effect, QPoint point) {
    const CWSGItemData* record = Record(hitTest(point));
    if (!m_tree || !record || record->kind == CWSGItemData::KindParentLink ||
        !m_tree->Contains(record->treeItem))
        return false;
    const bool move = effect == ui::DropEffect::Move;
    ui::TreeItem hit = record->treeItem;
    if (data.hasFormat(kDrawings)) {
        const bool onFile = record->IsFile();
        // A drop on a file goes to the shown folder, which must itself be a library.
        ui::TreeItem target = onFile ? m_currentFolder : hit;
        const CWSGItemData* targetRecord = m_tree->Record(target);
        if (!targetRecord || targetRecord->kind != CWSGItemData::KindLibrary)
            return false;
        WaitCursor wait;
        m_tree->clearSelection();
        const QStringList files = WSClipObj().files;
        const std::vector<ui::TreeItem> added = m_tree->DropFiles(files, target, move, onFile);
        if (!onFile) {
            m_tree->SelectOnly(target);
        } else if (!added.empty()) {
            m_tree->select(hit, false);
            m_tree->EnsureVisibleAndSelect(added.front());
            // The shown folder gained the files.
            ShowFolder(target, true);
        }
        return !added.empty();
    }
    // Data with both formats counts as libraries, so hidden groups stop only a drag of groups
    // alone.
    const bool groupsOnly = !data.hasFormat(kLibraries) && data.hasFormat(kGroups);
    if (groupsOnly && !m_tree->GroupsVisible())
        return false;
    // OnBeginDrag put m_dragIdentity into the data, so another list's drag carries a different
    // number and is refused.
    const std::optional<qint64> source = ui::ReadDragIdentity(data, groupsOnly ? kGroups : kLibraries);
    if (!source || *source != m_dragIdentity)
        return false;
    WaitCursor wait;
    if (!m_tree->PasteGroupsAndLibraries(hit, move, m_tree->GroupsVisible()))
        return false;
    m_tree->FillGroup(record->group, hit, false, false);
    m_tree->ResetRange(nullptr);
    ShowFolder(hit, false);
    return true;
}
