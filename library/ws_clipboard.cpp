// How the workspace tree moves and copies library items: the clip object it fills for copy, cut
// and drags, its drops and pastes, and the completion of a cut.
#include "kernel_api/messages.h"
#include "kernel_api/window_messages.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/clipart_view.h"
#include "library/file_transfer.h"
#include "library/library_ids.h"
#include "library/library_items.h"
#include "library/tool_windows.h"
#include "library/ws_tree_ctrl.h"
#include "platform/core/program_folder.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/command_update.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr unsigned kStrCreateLibraryFolder = 2271, kStrFolderNotCreated = 2259;
constexpr unsigned kMsgWhichEntries = 3230;

const QString kDrawings = QLatin1String(kDrawingsFormat);
const QString kLibraries = QLatin1String(kLibrariesFormat);
const QString kGroups = QLatin1String(kGroupsFormat);

// Accepts null, so the result of Record() for a missing node can be passed straight in.
bool IsGroupOrLibrary(const CWSGItemData* record) {
    return record && (record->kind == CWSGItemData::KindGroup || record->kind == CWSGItemData::KindLibrary);
}

// The clipped group is the group or holds it.
bool ClipHolds(const CClipGroup& clipped, const CZRLibGroup* group) {
    // Groups are compared by address, so an equally named group elsewhere does not count.
    if (clipped.group == group)
        return true;
    for (const CClipGroup& sub : clipped.groups)
        if (ClipHolds(sub, group))
            return true;
    return false;
}

// The entries of the source folder a library paste brings, by the user's answer.
QStringList EntriesToBring(const QString& folder, platform::DialogResult answer) {
    // Yes brings all regular files, with the hidden ones unless fileOperationMode is 2. No brings
    // documents and, while pictures are shown, pictures. Any other answer gives an empty list, so
    // the transfer that follows has nothing to carry.
    const CWSViewParam& options = WSViewParam();
    QStringList patterns;
    QDir::Filters filters = QDir::Files;
    if (answer == platform::DialogResult::Yes) {
        patterns << QStringLiteral("*");
        if (options.fileOperationMode != 2)
            filters |= QDir::Hidden;
    } else if (answer == platform::DialogResult::No) {
        patterns << QStringLiteral("*.");
        for (const QString& extension : options.documentExtensions)
            patterns << QStringLiteral("*.") + extension;
        if (options.PicturesShown())
            for (const QString& extension : options.pictureExtensions)
                patterns << QStringLiteral("*.") + extension;
    } else {
        return {};
    }
    QStringList entries;
    // Only regular files: a sub-folder or a link is never carried along.
    for (const QFileInfo& entry :
         QDir(folder).entryInfoList(patterns, filters | QDir::NoDotAndDotDot, QDir::Name))
        if (entry.isFile() && !entry.isSymLink())
            entries << entry.absoluteFilePath();
    return entries;
}

// Appends to the vector without clearing it: first the group's own libraries, then those of its
// sub-groups, depth first.
void CollectLibraries(const CZRLibGroup* group, std::vector<CZRLibrary*>& libraries) {
    for (int i = 0; i < group->GetNumLib(); ++i)
        libraries.push_back(group->GetLib(i));
    for (int i = 0; i < group->GetNumGroup(); ++i)
        CollectLibraries(group->GetGroup(i), libraries);
}

} // namespace

// Searches depth first below `start`, or from the top of the tree when it is null. The record
// pointer is compared but never read, so CompleteCut can look for clip.sourceParent without
// relying on that record still existing.
ui::TreeItem CWSGTreeCtrl::NodeOfRecord(const void* record, ui::TreeItem start) const {
    for (ui::TreeItem node : children(start)) {
        if (Record(node) == record)
            return node;
        if (ui::TreeItem found = NodeOfRecord(record, node))
            return found;
    }
    return nullptr;
}

void CWSGTreeCtrl::RegisterClipboardCommands() {
    ui::MessageMap& map = messageMap();
    // Copy and Cut work from the caret's node, so a selection alone is not enough: the caret needs
    // a record too. The workspace node itself can't be taken.
    const auto takeable = [this](ui::CommandUpdate& update) {
        const CWSGItemData* record = Record(caretItem());
        update.enable(record && !selectedItems().empty() && record->kind != CWSGItemData::KindWorkspace);
    };
    map.onCommand(wscmd::Copy, [this](unsigned) { TakeSelection(caretItem(), Take::Copy); });
    map.onCommand(wscmd::Cut, [this](unsigned) { TakeSelection(caretItem(), Take::Cut); });
    map.onUpdate(wscmd::Copy, takeable);
    map.onUpdate(wscmd::Cut, takeable);
    map.onCommand(wscmd::Paste, [this](unsigned) { Paste(); });
    map.onUpdate(wscmd::Paste, [this](ui::CommandUpdate& update) { update.enable(CanPaste()); });
}

// Fills the shared clip object from the node and its selected siblings. Selected items under other
// parents are left out, so a clip has a single source parent, which AfterDrag and CompleteCut rely
// on when they remove moved items. The node's kind decides whether the clip carries files or
// groups and libraries.
void CWSGTreeCtrl::TakeSelection(ui::TreeItem node, Take how) {
    const CWSGItemData* record = Record(node);
    WaitCursor wait;
    if (!record || !(IsGroupOrLibrary(record) || record->IsFile()))
        return;
    ui::TreeItem parent = parentItem(node);
    const CWSGItemData* parentRecord = Record(parent);
    if (!parentRecord)
        return;
    // A file clip names its source library, through which a cut is completed later, so a file
    // under any other kind of parent is not taken.
    if (record->IsFile() && parentRecord->kind != CWSGItemData::KindLibrary)
        return;
    // Earlier cut marks go before the clip object is refilled.
    NotifySelfAndToolWindows(*this, wsview::ClipReset);
    CClipObj& clip = WSClipObj();
    clip.ClearObject();
    std::vector<ui::TreeItem> taken;
    // The node counts even when it is not selected: with the caret on B and its siblings A and C
    // selected, all three are taken, in tree order.
    for (ui::TreeItem sibling : children(parent))
        if (sibling == node || isSelected(sibling))
            taken.push_back(sibling);
    if (IsGroupOrLibrary(record)) {
        clip.sourceFolder = platform::ProgramFolder();
        clip.sourceParent = parentRecord;
        clip.sourceWorkspace = parentRecord->GroupOf() ? parentRecord->GroupOf()->GetWorkSpace() : nullptr;
        for (ui::TreeItem sibling : taken) {
            const CWSGItemData* item = Record(sibling);
            if (item->kind == CWSGItemData::KindGroup) {
                if (auto group = CClipObj::ClipGroup(item->group))
                    clip.groups.push_back(std::move(*group));
            } else if (item->kind == CWSGItemData::KindLibrary) {
                if (auto library = CClipObj::ClipLibrary(item->library))
                    clip.libraries.push_back(std::move(*library));
            }
        }
        // A mixed selection counts as Libraries: two groups and one library set that flag, yet
        // clip.groups is filled as well and a paste goes through both lists.
        clip.flags = clip.libraries.empty() ? CClipObj::Groups : CClipObj::Libraries;
        // Recorded for AfterDrag, which then removes moved libraries from the workspace instead of
        // from a group.
        if (how == Take::Drag && !GroupsShown())
            clip.flags |= CClipObj::GroupsHidden;
    } else {
        clip.flags = CClipObj::Files;
        clip.sourceLibrary = CClipObj::ClipLibrary(parentRecord->library);
        // CompleteCut finds the library again by name through this workspace. A drag is finished
        // by AfterDrag, which reaches the library through the tree node instead.
        if (how != Take::Drag && parentRecord->library)
            clip.sourceWorkspace = parentRecord->library->GetWorkSpace();
        for (ui::TreeItem sibling : taken)
            if (Record(sibling)->IsFile())
                clip.files << Record(sibling)->name;
    }
    // Cutting removes nothing yet: the items are only shown disabled. CompleteCut takes them out
    // of their source after a paste, and ResetCut enables them again.
    if (how == Take::Cut) {
        clip.flags |= CClipObj::Cut;
        clip.sourceWindow = this;
        for (ui::TreeItem sibling : taken)
            if (IsGroupOrLibrary(Record(sibling)) || Record(sibling)->IsFile())
                setItemEnabled(sibling, false);
    }
}

// Refuses a paste that would put a group inside itself. The loop climbs from the target to its
// ancestors while ClipHolds looks down into each clipped group. With A clipped and B inside A, a
// target of B fails at once, and a target below B fails as well.
bool CWSGTreeCtrl::CanPasteInto(const CClipObj& clip, const CZRLibGroup* target) {
    for (const CZRLibGroup* group = target; group; group = group->GetParent())
        for (const CClipGroup& clipped : clip.groups)
            if (ClipHolds(clipped, group))
                return false;
    return true;
}

// Merges into a group of the same name when the target has one, otherwise makes it with the
// clipped comment, then pastes sub-groups and libraries into it recursively.
bool CWSGTreeCtrl::PasteGroup(CClipObj& clip, CClipGroup& clipped, CZRLibGroup* target, bool move) {
    CZRLibGroup* group = target->GetGroup(clipped.name);
    if (!group) {
        auto made = std::make_unique<CZRLibGroup>(target, clipped.name);
        made->SetComment(clipped.comment);
        made->Rename(clipped.name);
        // AddGroup gets the unique_ptr by reference and may empty it, so the plain pointer is
        // taken beforehand.
        CZRLibGroup* raw = made.get();
        if (!target->AddGroup(made))
            return true;
        group = raw;
    }
    std::erase_if(clipped.groups, [&](CClipGroup& sub) { return !PasteGroup(clip, sub, group, move); });
    std::erase_if(clipped.libraries,
                  [&](CClipLib& library) { return !PasteLibrary(clip, library, group, move); });
    return true;
}

// Reuses the workspace's library of that name or creates it, attaches it to the target group, then
// brings the files of the source folder. The result tells the caller's erase_if whether the entry
// stays in the clip (true) or is taken out (false).
bool CWSGTreeCtrl::PasteLibrary(CClipObj& clip, CClipLib& clipped, CZRLibGroup* target, bool move) {
    CWorkSpace* workspace = target->GetWorkSpace();
    if (!workspace)
        return false;
    CZRLibrary* library = workspace->GetLib(clipped.name);
    if (!library) {
        library = workspace->CreateLibrary(clipped.name, clipped.folder);
        if (!library)
            return false;
        // The workspace is a group too; when it is the target, there is no further group to attach
        // the library to.
        if (target != workspace)
            target->AddLib(library);
    } else if (target != workspace) {
        target->AddLib(library);
    }
    const QString folder = library->GetPath(false);
    // Answering anything but Yes leaves the library pasted without its files and still returns
    // true. A folder that can't be made returns false, so the entry leaves the clip.
    if (!QFileInfo(folder).isDir()) {
        if (platform::ShowMessageBox(platform::LoadText(kStrCreateLibraryFolder).arg(folder), QString(),
                                     platform::MessageButtons::YesNo,
                                     platform::MessageIcon::Question) != platform::DialogResult::Yes)
            return true;
        if (!QDir().mkpath(folder)) {
            platform::ShowMessageBox(platform::LoadText(kStrFolderNotCreated).arg(folder), QString(),
                                     platform::MessageButtons::Ok, platform::MessageIcon::Error);
            return false;
        }
    }
    const QString source = ResolveLibraryFolder(clip.sourceFolder, clipped.folder, clip.sourceWorkspace);
    // A source that is still relative has no known place to read from, and with the same folder on
    // both sides the files are already there. Either way the library counts as pasted without a
    // transfer.
    if (QDir::isRelativePath(source) || SameFolder(source, folder))
        return true;
    const platform::DialogResult answer =
        platform::ShowMessageBox(ZRGetMessage(kMsgWhichEntries), QString(),
                                 platform::MessageButtons::YesNoCancel, platform::MessageIcon::Question);
    // Cancel yields no entries, so the library stays pasted but no file follows. No callback is
    // given because the callers refill the target's nodes themselves.
    const FileTransferReport report = TransferFiles({EntriesToBring(source, answer), folder, move}, nullptr);
    ReportFailedTransfers(report);
    if (move)
        BroadcastToToolWindows(g_wmWSViewCmd, wsview::LibraryChanged, 0, library);
    return true;
}

// Transfers files into the target library's folder and inserts a node for each path the transfer
// reports. The result holds the new nodes in that order; it is empty when the target is no library
// or no node was inserted.
std::vector<ui::TreeItem> CWSGTreeCtrl::DropFiles(const QStringList& files, ui::TreeItem target, bool move,
                                                  bool selectNew) {
    std::vector<ui::TreeItem> added;
    const CWSGItemData* record = Record(target);
    if (!record || record->kind != CWSGItemData::KindLibrary || !record->library)
        return added;
    CZRLibrary* library = record->library;
    const FileTransferReport report =
        TransferFiles({files, library->GetPath(false), move}, [&](const QString&, const QString& path) {
            // A file becomes a picture node only while pictures are shown, options are set and its
            // suffix is a picture extension; otherwise it is a document node.
            const int kind = PicturesShown() && m_options && m_options->IsPicExt(QFileInfo(path).suffix())
                                 ? CWSGItemData::KindPictureDocument
                                 : CWSGItemData::KindDocument;
            const int image = GetFileIconIndex(path);
            ui::TreeItem node = Insert(target, QFileInfo(path).fileName(), image,
                                       CWSGItemData::Make(CWSGItemData::Kind(kind), path));
            if (!node)
                return;
            if (selectNew)
                select(node, true);
            added.push_back(node);
        });
    ReportFailedTransfers(report);
    m_anchor = added.empty() ? nullptr : added.back();
    return added;
}

bool CWSGTreeCtrl::PasteGroupsAndLibraries(ui::TreeItem target, bool move, bool withGroups) {
    CClipObj& clip = WSClipObj();
    const CWSGItemData* record = Record(target);
    if (!record || !record->IsGroupKind() || !record->group)
        return false;
    CZRLibGroup* group = record->group;
    // AfterDrag reads this flag: within one workspace a moved library changes groups but must stay
    // in the workspace's list.
    if (group->GetWorkSpace() == clip.sourceWorkspace)
        clip.sameWorkspace = true;
    // Pasting into the very parent the items came from is refused as well, since they are already
    // there.
    if (!CanPasteInto(clip, group) || record == clip.sourceParent)
        return false;
    WaitCursor wait;
    // An entry whose paste returns false is erased, one that returns true stays. After this the
    // clip's top-level lists tell AfterDrag and CompleteCut what to remove from the source, so a
    // library that could not be pasted keeps its place there.
    if (withGroups)
        std::erase_if(clip.groups,
                      [&](CClipGroup& clipped) { return !PasteGroup(clip, clipped, group, move); });
    std::erase_if(clip.libraries,
                  [&](CClipLib& clipped) { return !PasteLibrary(clip, clipped, group, move); });
    return true;
}

// Drags.

void CWSGTreeCtrl::OnBeginDrag(ui::TreeItem node, const QPoint&) {
    if (!node)
        return;
    // Dragging an unselected node first makes it the whole selection; otherwise TakeSelection
    // would carry its selected siblings along.
    if (!isSelected(node))
        SelectOnly(node);
    const CWSGItemData* record = Record(node);
    if (!record || !(IsGroupOrLibrary(record) || record->IsFile()))
        return;
    // The clip object has to be filled before the drag runs: the drag data holds just a format and
    // an identity, and OnWSGDrop reads the items from the clip.
    TakeSelection(node, Take::Drag);
    const CClipObj& clip = WSClipObj();
    const QString format = DragFormatOf(clip);
    if (format.isEmpty())
        return;
    const ui::DropEffect effect =
        ui::RunDrag(widget(), std::make_unique<ui::LocalDragData>(format, m_dragIdentity));
    AfterDrag(node, effect);
}

// Brings the source side in line once the drop is over. A drop on this same tree may have rebuilt
// its nodes, so the node is looked up with Contains before its parent is read.
void CWSGTreeCtrl::AfterDrag(ui::TreeItem node, ui::DropEffect effect) {
    // A drop that nobody took changes nothing here.
    if (effect == ui::DropEffect::None || !Contains(node))
        return;
    CClipObj& clip = WSClipObj();
    ui::TreeItem parent = parentItem(node);
    const CWSGItemData* parentRecord = Record(parent);
    if (clip.flags & CClipObj::Files) {
        // The drop has moved the files already, so the library is only filled anew and the others
        // told. After a copy nothing has left, and the siblings are just deselected.
        if (effect == ui::DropEffect::Move) {
            if (parentRecord && parentRecord->library) {
                CZRLibrary* library = parentRecord->library;
                FillLibrary(library, parent, true, false, false);
                expand(parent, true);
                NotifySelfAndToolWindows(*this, wsview::LibraryContentChanged, library);
            }
        } else {
            for (ui::TreeItem sibling : children(parent))
                select(sibling, false);
        }
        return;
    }
    CZRLibGroup* group = parentRecord ? parentRecord->group : nullptr;
    if (!group)
        return;
    CWorkSpace* workspace = group->GetWorkSpace();
    // With groups hidden the libraries leave the workspace itself, but only when the drop went to
    // another one. Within the same workspace just the nodes are refreshed.
    if (effect == ui::DropEffect::Move && (clip.flags & CClipObj::GroupsHidden)) {
        if (!clip.sameWorkspace && workspace)
            for (const CClipLib& clipped : clip.libraries)
                if (const int at = workspace->FindLib(clipped.library); at >= 0)
                    workspace->DeleteLib(at);
        RefreshNodesOf(workspace, nullptr, false);
        return;
    }
    if (effect == ui::DropEffect::Move) {
        for (const CClipGroup& clipped : clip.groups)
            if (const int at = group->FindGroup(clipped.group); at >= 0)
                group->DeleteGroup(at);
        for (const CClipLib& clipped : clip.libraries) {
            const int at = group->FindLib(clipped.library);
            // A library dragged out of the workspace's own list stays in it; only membership in a
            // real group is given up.
            if (at < 0 || group == workspace)
                continue;
            group->DeleteLib(at);
            // groupCount is read after the group has let go of the library. At 0 the library
            // leaves the workspace too; at 1 it is still in use and stays.
            if (!clip.sameWorkspace && workspace && clipped.library->groupCount == 0)
                if (const int inWorkspace = workspace->FindLib(clipped.library); inWorkspace >= 0)
                    workspace->DeleteLib(inWorkspace);
        }
        // Source and target both lie in this workspace, so all its nodes are refreshed, not just
        // the source parent.
        if (clip.sameWorkspace) {
            RefreshNodesOf(workspace, nullptr, true);
            return;
        }
    }
    if (Contains(parent) && isDisplayed(parent))
        FillGroup(group, parent, true, false);
}

// No effect is offered on entry, because it depends on the node under the pointer, which
// OnWSGDragOver examines.
ui::DropEffect CWSGTreeCtrl::OnWSGDragEnter(const QMimeData&, unsigned, QPoint) {
    return ui::DropEffect::None;
}

ui::DropEffect CWSGTreeCtrl::OnWSGDragOver(const QMimeData& data, unsigned keyState, QPoint point) {
    const CWSGItemData* record = Record(hitTest(point));
    if (!record)
        return ui::DropEffect::None;
    // A file is accepted as a target because it stands for its library: OnWSGDrop puts the
    // drawings into the file's parent.
    if (data.hasFormat(kDrawings) && (record->kind == CWSGItemData::KindLibrary || record->IsFile()))
        return EffectByKeys(keyState);
    // Groups can be dropped only while the tree shows them; libraries need just a group-like
    // target.
    if ((data.hasFormat(kLibraries) || (data.hasFormat(kGroups) && GroupsShown())) && record->IsGroupKind())
        return EffectByKeys(keyState);
    return ui::DropEffect::None;
}

bool CWSGTreeCtrl::OnWSGDrop(const QMimeData& data, ui::DropEffect effect, QPoint point) {
    ui::TreeItem hit = hitTest(point);
    const CWSGItemData* record = Record(hit);
    if (!record)
        return false;
    const bool move = effect == ui::DropEffect::Move;
    CClipObj& clip = WSClipObj();
    if (data.hasFormat(kDrawings)) {
        const bool onFile = record->IsFile();
        ui::TreeItem target = onFile ? parentItem(hit) : hit;
        const CWSGItemData* targetRecord = Record(target);
        if (!targetRecord || targetRecord->kind != CWSGItemData::KindLibrary)
            return false;
        WaitCursor wait;
        clearSelection();
        const QStringList files = clip.files; // a refresh below may start another transfer
        // Dropped on a file, the new nodes are selected as they arrive and the caret goes to the
        // first. Dropped on a library, the library itself ends up selected.
        const std::vector<ui::TreeItem> added = DropFiles(files, target, move, onFile);
        if (!onFile) {
            SelectOnly(target);
        } else if (!added.empty()) {
            select(hit, false);
            setCaretItem(added.front());
        }
        BroadcastToToolWindows(g_wmWSViewCmd, wsview::LibraryContentChanged, 0, targetRecord->library);
        return !added.empty();
    }
    const bool groups = data.hasFormat(kGroups) && GroupsShown();
    if (!data.hasFormat(kLibraries) && !groups)
        return false;
    // The items come from the clip object, not from the drag data, so the identity must match the
    // one OnBeginDrag wrote before the clip is taken as this drag's content.
    const std::optional<qint64> source =
        ui::ReadDragIdentity(data, data.hasFormat(kLibraries) ? kLibraries : kGroups);
    if (!source || *source != m_dragIdentity)
        return false;
    if (!PasteGroupsAndLibraries(hit, move, GroupsShown()))
        return false;
    CZRLibGroup* group = record->group;
    // A drop on the workspace refreshes its nodes wherever they are shown; a drop on a group
    // refills only that group.
    if (group == group->GetWorkSpace())
        RefreshNodesOf(group, nullptr, true);
    else
        FillGroup(group, hit, false, false);
    // Refilling can replace nodes, so the target is selected only if it is still in the tree.
    if (Contains(hit)) {
        clearSelection();
        EnsureVisibleAndSelect(hit);
    }
    return true;
}

// The clipboard commands.

bool CWSGTreeCtrl::CanPaste() const {
    // Needs exactly one selected item and a caret with a record. Files go into a library or next
    // to a file, groups and libraries into a group-like node. A clip with none of these flags
    // allows no paste.
    const CClipObj& clip = WSClipObj();
    const CWSGItemData* record = Record(caretItem());
    if (!record || selectedItems().size() != 1)
        return false;
    if (clip.flags & CClipObj::Files)
        return record->kind == CWSGItemData::KindLibrary || record->IsFile();
    if (clip.flags & (CClipObj::Groups | CClipObj::Libraries))
        return record->IsGroupKind();
    return false;
}

void CWSGTreeCtrl::Paste() {
    // Checked again here, since everything below relies on the caret's record and on its kind
    // fitting the clip.
    if (!CanPaste())
        return;
    CClipObj& clip = WSClipObj();
    const bool move = clip.flags & CClipObj::Cut;
    ui::TreeItem caret = caretItem();
    const CWSGItemData* record = Record(caret);
    if (clip.flags & CClipObj::Files) {
        const bool onFile = record->IsFile();
        ui::TreeItem target = onFile ? parentItem(caret) : caret;
        const CWSGItemData* targetRecord = Record(target);
        if (!targetRecord || targetRecord->kind != CWSGItemData::KindLibrary)
            return;
        WaitCursor wait;
        const QStringList files = clip.files;
        const std::vector<ui::TreeItem> added = DropFiles(files, target, move, false);
        if (!onFile) {
            ResetRange(nullptr);
            SelectOnly(target);
        } else if (!added.empty()) {
            select(caret, false);
            setCaretItem(added.front());
            select(added.front(), true);
        }
    } else {
        // Unlike a drop, a paste passes true for groups whether or not the tree shows them.
        if (!PasteGroupsAndLibraries(caret, move, true))
            return;
        FillGroup(record->group, caret, false, false);
        ResetRange(nullptr);
        setCaretItem(caret);
    }
    // Sent only after the target is filled and the clip has been read for the last time here,
    // since completing the cut empties the clip.
    if (move)
        NotifySelfAndToolWindows(*this, wsview::MovePasted);
    RefreshLibraryIcons(nullptr);
}

// Takes the cut items out of their source once they are pasted. Files were moved by the transfer,
// so only their library's nodes are refreshed; groups and libraries are removed from the source
// group here. Each way out clears the clip, so a cut can be completed just once.
void CWSGTreeCtrl::CompleteCut() {
    CClipObj& clip = WSClipObj();
    if (clip.flags & CClipObj::Files) {
        // The library is looked up by name, so one that has left the workspace meanwhile is simply
        // not refreshed.
        if (clip.sourceWorkspace && clip.sourceLibrary)
            if (CZRLibrary* library = clip.sourceWorkspace->GetLib(clip.sourceLibrary->name))
                RefreshNodesOf(library, nullptr, false);
        clip.ClearObject();
        return;
    }
    // When the source parent is no longer in this tree, there is nothing to remove from, and the
    // clip is just cleared.
    ui::TreeItem parent = NodeOfRecord(clip.sourceParent, nullptr);
    CZRLibGroup* group = parent ? Record(parent)->group : nullptr;
    if (!group) {
        clip.ClearObject();
        return;
    }
    CWorkSpace* workspace = group->GetWorkSpace();
    // Drops a library from the workspace only when no group counts it any more. One pasted into
    // another group of the same workspace keeps a count above 0 and stays.
    const auto dropFromWorkspace = [&](CZRLibrary* library) {
        if (workspace && library && library->groupCount == 0 && group != workspace)
            if (const int at = workspace->FindLib(library); at >= 0)
                workspace->DeleteLib(at);
    };
    for (const CClipGroup& clipped : clip.groups) {
        const int at = group->FindGroup(clipped.group);
        if (at < 0)
            continue;
        std::vector<CZRLibrary*> inside;
        // The libraries are gathered while the group can still be walked, and dropped only after
        // DeleteGroup, when groupCount no longer includes it.
        CollectLibraries(clipped.group, inside);
        group->DeleteGroup(at);
        for (CZRLibrary* library : inside)
            dropFromWorkspace(library);
    }
    // As in AfterDrag, a library cut from the workspace's own list is not removed from it.
    for (const CClipLib& clipped : clip.libraries)
        if (const int at = group->FindLib(clipped.library); at >= 0 && group != workspace) {
            group->DeleteLib(at);
            dropFromWorkspace(clipped.library);
        }
    FillGroup(group, parent, false, false);
    clip.ClearObject();
}

// Ends a pending cut without moving anything. The clip keeps no tree nodes, so every node is
// enabled, not just the cut ones. `pending` serves as a stack: each node taken off the end pushes
// its children, until the whole tree is done.
void CWSGTreeCtrl::ResetCut() {
    std::vector<ui::TreeItem> pending = children(nullptr);
    while (!pending.empty()) {
        ui::TreeItem node = pending.back();
        pending.pop_back();
        setItemEnabled(node, true);
        for (ui::TreeItem child : children(node))
            pending.push_back(child);
    }
    WSClipObj().ClearObject();
}
