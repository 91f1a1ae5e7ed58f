// The commands the workspace tree carries out itself.
#include "kernel_api/cartula_api.h"
#include "kernel_api/documents/winsetp.h"
#include "kernel_api/drawing/grb_file.h"
#include "kernel_api/extracted_objects.h"
#include "kernel_api/global_container.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/window_messages.h"
#include "kernel_api/workspace/ws_model.h"
#include "kernel_api/zr_options.h"
#include "library/clipart_view.h"
#include "library/document_properties.h"
#include "library/libraries_dlg.h"
#include "library/library_ids.h"
#include "library/library_items.h"
#include "library/open_ws_group_dlg.h"
#include "library/tool_windows.h"
#include "library/ws_dialogs.h"
#include "library/ws_tree_ctrl.h"
#include "platform/core/program_folder.h"
#include "platform/core/shell_files.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/command_update.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWidget>

namespace {
constexpr unsigned kStrWorkspaceOpenAlready = 15303;
} // namespace

void CWSGTreeCtrl::RegisterCommands() {
    ui::MessageMap& map = messageMap();
    RegisterWorkspaceCommands();
    map.onCommand(wscmd::OpenWorkspace, [this](unsigned) { OnOpenWorkspace(); });
    map.onCommand(wscmd::Rename, [this](unsigned) { StartRename(); });
    // The state is judged by the first selected item alone. Groups, libraries and files can be
    // renamed, workspaces cannot.
    map.onUpdate(wscmd::Rename, [this](ui::CommandUpdate& update) {
        const std::vector<ui::TreeItem> selected = selectedItems();
        const CWSGItemData* record = selected.empty() ? nullptr : Record(selected.front());
        update.enable(record && (record->kind == CWSGItemData::KindGroup ||
                                 record->kind == CWSGItemData::KindLibrary || record->IsFile()));
    });
    // The application attaches an installed workspace.
    map.onCommand(wscmd::FirstInstalled, wscmd::LastInstalled, [](unsigned id) {
        if (ui::Window* main = ui::mainWindow())
            main->send(ui::msg::Command, id, 0);
    });
    // The container opens and inserts; the tree says when a file is there to take.
    map.onUpdate(wscmd::Open, wscmd::InsertSecond, [this](ui::CommandUpdate& update) {
        const CWSGItemData* file = SelectedFile();
        // A plain picture can be opened or inserted the second way, but the ordinary insert is
        // disabled for it.
        update.enable(file && !(update.id() == wscmd::Insert && file->kind == CWSGItemData::KindPicture));
        if (update.id() == wscmd::InsertSecond && m_options &&
            m_options->defaultAction == CWSViewParam::ActionInsertSecond)
            update.setDefault(true);
    });
}

// The caret item wins if it is also selected, otherwise the first selected item counts; the caret
// can stand on an item that is not selected. The result is null when the chosen node is not a
// file, even if another selected node is one.
const CWSGItemData* CWSGTreeCtrl::SelectedFile() const {
    const std::vector<ui::TreeItem> selected = selectedItems();
    ui::TreeItem node = caretItem() && isSelected(caretItem()) ? caretItem()
                        : selected.empty()                     ? nullptr
                                                               : selected.front();
    const CWSGItemData* record = Record(node);
    return record && record->IsFile() ? record : nullptr;
}

void CWSGTreeCtrl::OnOpenWorkspace() {
    ui::Window* main = ui::mainWindow();
    COpenWsGroupDlg dialog(main ? main->widget() : nullptr);
    if (dialog.Run())
        OpenWorkspaceFile(dialog.path);
}

// The workspace, delete, import and new-drawing commands.

namespace {

constexpr unsigned kStrNewWorkspaceName = 2246, kStrCloseAllQuestion = 2249, kStrImportFolderTitle = 2267;
constexpr unsigned kStrDrawingNotCreated = 10068, kStrCheckTheFolder = 10747, kStrDeleteFilesTitle = 2276,
                   kStrDeleteFolderTitle = 2239;
constexpr unsigned kMsgRelativeFolders = 1626;
constexpr unsigned kImportDialog = 280;

QString Tr(const char* text) {
    return QCoreApplication::translate("WorkspaceTree", text);
}

// Gives an absolute path without "..", doubled or trailing separators, so that Inside() can
// compare paths as plain text: "/lib/x/../a/" becomes "/lib/a".
QString Folder(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Both paths must come from Folder(). The added separator keeps "/lib/ab" from counting as inside
// "/lib/a". The root already ends in one, and adding a second would match nothing.
bool Inside(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder == u"/" ? folder : folder + u'/');
}

// Why the folder must not be deleted with its library; empty when it may.
QString FolderDeleteRefusal(const QString& folder, const CZRLibrary* library, const CWSGroup* group) {
    const QString place = Folder(folder);
    const QString protectedFolders[] = {QStringLiteral("/"), Folder(QDir::homePath()),
                                        Folder(platform::ProgramFolder())};
    // The test asks whether a protected folder lies in the one to delete, not the reverse. With
    // the home folder /home/u, deleting /home or /home/u is refused, while /home/u/parts passes
    // this test.
    for (const QString& kept : protectedFolders)
        if (Inside(kept, place))
            return Tr("The folder %1 holds %2 and is not deleted.").arg(place, kept);
    // Libraries of all open workspaces are compared, not just those of the library's own. An
    // overlap in either direction refuses the delete, because it would take files that the other
    // library shows.
    for (int w = 0; group && w < group->GetWorkSpaceNum(); ++w) {
        const CWorkSpace* workspace = group->GetWorkSpace(w);
        for (int i = 0; i < workspace->CZRLibGroup::GetNumLib(); ++i) {
            const CZRLibrary* other = workspace->CZRLibGroup::GetLib(i);
            // The library is skipped by its pointer, so a different library object on the very
            // same folder still blocks the delete.
            if (other == library)
                continue;
            const QString otherFolder = Folder(other->GetPath(false));
            if (Inside(otherFolder, place) || Inside(place, otherFolder))
                return Tr("The folder %1 is used by the library %2 and is not deleted.")
                    .arg(place, other->GetName());
        }
    }
    return {};
}

// The number only goes into the question that DeleteLibraryNode() asks; the delete itself does not
// depend on it.
int CountFiles(const QString& folder) {
    int count = 0;
    // Links are counted, never followed.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

// A folder with sub-folders becomes a group of them, one without a library of its files.
void ImportFolder(const QString& folder, CWorkSpace* workspace, CZRLibGroup* parent, bool relative) {
    const QFileInfo info(folder);
    if (!info.isDir())
        return;
    const QString name = info.fileName();
    // Links to folders are not followed: one may point back up the tree.
    QStringList subFolders;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (!entry.isSymLink())
            subFolders << entry.absoluteFilePath();
    // Files lying beside sub-folders get no library of their own, since such a folder becomes a
    // group only.
    if (!subFolders.isEmpty()) {
        auto made = std::make_unique<CZRLibGroup>(parent, name);
        // The plain pointer is taken before AddGroup(), which receives the owning pointer by
        // reference and can empty it. If the group is refused, nothing below this folder is
        // imported.
        CZRLibGroup* group = made.get();
        if (!parent->AddGroup(made))
            return;
        for (const QString& sub : subFolders)
            ImportFolder(sub, workspace, group, relative);
        return;
    }
    QString stored = folder;
    // A relative path needs the workspace file as its base, so a workspace without a file name
    // keeps the absolute path. For the file /ws/a.kws the folder /ws/parts/bolts is stored as
    // "parts/bolts".
    if (relative && !workspace->GetFileName().isEmpty()) {
        const QString from = QFileInfo(workspace->GetFileName()).absolutePath();
        stored = QDir(from).relativeFilePath(folder);
        while (!stored.isEmpty() &&
               (stored.front().isSpace() || stored.front() == u'/' || stored.front() == u'\\'))
            stored.remove(0, 1);
        // If stripping leaves nothing, the full folder is stored instead of an empty path.
        if (stored.isEmpty())
            stored = folder;
    }
    // The library is made in the workspace first and then listed in the sub-group as well. When
    // the parent is the workspace itself, a second entry is not needed.
    CZRLibrary* library = workspace->CreateLibrary(name, stored);
    if (library && parent != workspace)
        parent->AddLib(library);
}

} // namespace

// Chooses by the same rule as SelectedFile(), but accepts a node of any kind; null means that
// nothing is selected.
ui::TreeItem CWSGTreeCtrl::SelectedNode() const {
    if (caretItem() && isSelected(caretItem()))
        return caretItem();
    const std::vector<ui::TreeItem> selected = selectedItems();
    return selected.empty() ? nullptr : selected.front();
}

// Callers cast the group of each returned node to CWorkSpace, so they rely on the top level
// holding workspaces only. The result is a copy, which lets them delete nodes while they go
// through it.
std::vector<ui::TreeItem> CWSGTreeCtrl::SelectedTopNodes() const {
    std::vector<ui::TreeItem> top;
    for (ui::TreeItem node : children(nullptr))
        if (isSelected(node))
            top.push_back(node);
    return top;
}

void CWSGTreeCtrl::RegisterWorkspaceCommands() {
    ui::MessageMap& map = messageMap();
    // The shared lambdas are captured by value in the handlers below, because the message map
    // calls those after this function has returned.
    const auto caretKind = [this](int kind) {
        const CWSGItemData* record = Record(caretItem());
        return record && record->kind == kind;
    };
    const auto onWorkspace = [caretKind](ui::CommandUpdate& update) {
        update.enable(caretKind(CWSGItemData::KindWorkspace));
    };
    map.onCommand(wscmd::NewWorkspace, [this](unsigned) { OnNewWorkspace(); });
    map.onCommand(wscmd::CloseWorkspaces, [this](unsigned) { OnCloseWorkspaces(); });
    map.onUpdate(wscmd::CloseWorkspaces, onWorkspace);
    map.onCommand(wscmd::SaveWorkspaces, [this](unsigned) { OnSaveWorkspaces(false); });
    map.onUpdate(wscmd::SaveWorkspaces, onWorkspace);
    map.onCommand(wscmd::SaveWorkspacesAs, [this](unsigned) { OnSaveWorkspaces(true); });
    map.onUpdate(wscmd::SaveWorkspacesAs, onWorkspace);
    map.onCommand(wscmd::CloseAll, [this](unsigned) { OnCloseAll(); });
    map.onCommand(wscmd::SaveAll, [this](unsigned) {
        // Unchanged workspaces that are already attached are skipped; one that is not attached is
        // saved even without changes.
        for (int i = 0; m_group && i < m_group->GetWorkSpaceNum(); ++i)
            if (m_group->GetWorkSpace(i)->IsModified() || !m_group->GetWorkSpace(i)->IsAttached())
                m_group->SaveWorkSpace(m_group->GetWorkSpace(i), false);
        Rebuild(true);
    });
    map.onCommand(wscmd::MakeActive, [this](unsigned) { OnMakeActive(); });
    map.onUpdate(wscmd::MakeActive, [this, caretKind](ui::CommandUpdate& update) {
        const bool workspace = caretKind(CWSGItemData::KindWorkspace);
        update.enable(workspace);
        // The caret's record is read only after the kind test has passed, so it cannot be null
        // here.
        update.setCheck(workspace && m_group && m_group->GetActiveWorkSpace() == Record(caretItem())->group);
    });
    map.onCommand(wscmd::Refresh, [this](unsigned) {
        if (ui::TreeItem node = SelectedNode())
            RefreshNodesLike(*Record(node), parentItem(node));
    });
    map.onUpdate(wscmd::Refresh, [](ui::CommandUpdate& update) { update.enable(true); });
    map.onCommand(wscmd::Delete, [this](unsigned) { OnDelete(); });
    // A workspace is not deleted from the tree; it is closed with its own command.
    map.onUpdate(wscmd::Delete, [this](ui::CommandUpdate& update) {
        const CWSGItemData* record = Record(SelectedNode());
        update.enable(record && record->kind != CWSGItemData::KindWorkspace);
    });
    map.onCommand(wscmd::ImportFolderTree, [this](unsigned) { OnImportFolderTree(); });
    map.onUpdate(wscmd::ImportFolderTree,
                 [this](ui::CommandUpdate& update) { update.enable(SelectedNode()); });
    map.onCommand(wscmd::NewDrawing, [this](unsigned) { OnNewDrawing(); });
    map.onUpdate(wscmd::NewDrawing, [this](ui::CommandUpdate& update) {
        const CWSGItemData* record = Record(SelectedNode());
        if (record)
            update.enable(record->kind == CWSGItemData::KindLibrary || record->IsFile());
    });
    // Gives the record only for a single document, not for a plain picture or a selection of two
    // or more. The command and its enabled state both ask this function, so they cannot disagree.
    const auto propertiesNode = [this]() -> const CWSGItemData* {
        const CWSGItemData* record = Record(caretItem());
        const bool document = record && (record->kind == CWSGItemData::KindDocument ||
                                         record->kind == CWSGItemData::KindPictureDocument);
        return document && selectedItems().size() < 2 ? record : nullptr;
    };
    map.onCommand(wscmd::DocumentProperties, [this, propertiesNode](unsigned) {
        if (const CWSGItemData* record = propertiesNode())
            ShowDocumentProperties(record->name, this);
        setFocus();
    });
    map.onUpdate(wscmd::DocumentProperties,
                 [propertiesNode](ui::CommandUpdate& update) { update.enable(propertiesNode() != nullptr); });
    const auto anySelected = [this](ui::CommandUpdate& update) { update.enable(SelectedNode()); };
    map.onCommand(wscmd::New, [this](unsigned) { OnNewGroupOrLibrary(); });
    map.onUpdate(wscmd::New, anySelected);
    map.onCommand(wscmd::Properties, [this](unsigned) { OnProperties(); });
    map.onUpdate(wscmd::Properties, anySelected);
    map.onCommand(wscmd::LibrariesDialog, [this](unsigned) { OnLibrariesDialog(); });
    map.onCommand(wscmd::OpenFromPdm, [this](unsigned) { OnOpenFromPdm(); });
    map.onUpdate(wscmd::OpenFromPdm,
                 [](ui::CommandUpdate& update) { update.enable(Tessel().IsIntegrationOn()); });
}

// The test for an open workspace comes before attaching, so the same file is not attached twice.
// FindWorkSpace() gives an index, and a negative one means not found. The tree is not changed
// here: after a successful attach the container is told that the workspaces changed.
void CWSGTreeCtrl::OpenWorkspaceFile(const QString& path) {
    if (!m_group)
        return;
    if (const int open = m_group->FindWorkSpace(path); open >= 0) {
        platform::ShowMessageBox(
            platform::LoadText(kStrWorkspaceOpenAlready).arg(m_group->GetWorkSpace(open)->GetName()),
            QString(), platform::MessageButtons::Ok, platform::MessageIcon::Warning);
        return;
    }
    if (!m_group->AttachFile(path, true))
        return;
    if (ui::Window* container = parent(); container && g_wmWSViewCmd)
        container->send(g_wmWSViewCmd, wsview::WorkspacesChanged, 0);
}

void CWSGTreeCtrl::OnOpenFromPdm() {
    if (!Tessel().IsIntegrationOn())
        return;
    try {
        const ZRPDMHandle<ZRPDMFileRepositoryProxy> repository = Tessel().FileRepository();
        std::vector<ZRPDMHandle<ZRPDMWorkingCopyProxy>> chosen;
        // Only a choice of exactly one file goes on; a cancelled or multiple choice ends quietly.
        if (!repository || !repository->SelectFiles({QStringLiteral("kws")}, chosen) || chosen.size() != 1 ||
            !chosen.front())
            return;
        chosen.front()->Update(0, GetOptions().GetInt(143) == 1);
        OpenWorkspaceFile(chosen.front()->GetLocalPath());
    } catch (const ZRPDMExceptionProxy& fault) {
        fault.ReportError(0, 0);
    }
}

void CWSGTreeCtrl::OnNewWorkspace() {
    if (!m_group)
        return;
    QString name;
    // Takes the lowest free number: if the names with 1 and 2 are in use, the new workspace gets
    // 3. The test for an empty name makes the loop run at least once.
    for (int n = 1; name.isEmpty() || m_group->FindWorkSpaceByName(name) >= 0; ++n)
        name = platform::LoadText(kStrNewWorkspaceName).arg(n);
    auto* workspace = new CWorkSpace;
    workspace->Create(name);
    // Until the group accepts the workspace it belongs to this function, which must delete it on
    // refusal.
    if (!m_group->AddWorkSpace(workspace, false)) {
        delete workspace;
        return;
    }
    // The save asks for a file name. If it fails or is cancelled, the workspace is taken out
    // again; RemoveWorkSpace() hands the object back and the caller deletes it.
    if (!m_group->SaveWorkSpace(workspace, true)) {
        delete m_group->RemoveWorkSpace(workspace);
        return;
    }
    if (ui::Window* container = parent())
        container->setFocus();
    // The first workspace becomes the active one. This happens before the node is inserted, so its
    // image is chosen with the active state settled.
    if (!m_group->GetActiveWorkSpace())
        m_group->SetActiveWorkSpace(workspace);
    ui::TreeItem node = Insert(nullptr, workspace->GetName(), WorkspaceImage(workspace),
                               CWSGItemData::Make(CWSGItemData::KindWorkspace, workspace));
    FillGroup(workspace, node, true, false);
    SortChildren(node);
}

// The caret decides whether the command runs, but it acts on every selected top-level node.
void CWSGTreeCtrl::OnCloseWorkspaces() {
    const CWSGItemData* caret = Record(caretItem());
    if (!m_group || !caret || caret->kind != CWSGItemData::KindWorkspace)
        return;
    for (ui::TreeItem node : SelectedTopNodes()) {
        auto* workspace = static_cast<CWorkSpace*>(Record(node)->group);
        // A workspace whose changes are not saved stays open: closing it would lose them.
        if (workspace->IsModified() && !m_group->SaveWorkSpace(workspace, false))
            continue;
        // The node goes first, because its record points to the workspace that the next line
        // deletes.
        DeleteNode(node);
        delete m_group->RemoveWorkSpace(workspace);
    }
    Rebuild(true);
    if (OstrelServerAppProxy* program = GlobalContainer::Instance().Application())
        program->UpdateInstalledLibrariesMenu();
}

void CWSGTreeCtrl::OnCloseAll() {
    // The group is tested before the message box, so without one no question appears.
    if (!m_group || platform::ShowMessageBox(platform::LoadText(kStrCloseAllQuestion), QString(),
                                             platform::MessageButtons::YesNo,
                                             platform::MessageIcon::Question) == platform::DialogResult::No)
        return;
    // The pointers are collected first, since removing workspaces while counting through the group
    // would shift the indexes and skip some.
    std::vector<CWorkSpace*> workspaces;
    for (int i = 0; i < m_group->GetWorkSpaceNum(); ++i)
        workspaces.push_back(m_group->GetWorkSpace(i));
    // A workspace with changes is closed only after a successful save; otherwise it stays in the
    // group and reappears with the rebuild.
    for (CWorkSpace* workspace : workspaces)
        if (!workspace->IsModified() || m_group->SaveWorkSpace(workspace, false))
            delete m_group->RemoveWorkSpace(workspace);
    Rebuild(false);
}

void CWSGTreeCtrl::OnSaveWorkspaces(bool askName) {
    const CWSGItemData* caret = Record(caretItem());
    if (!m_group || !caret || caret->kind != CWSGItemData::KindWorkspace)
        return;
    for (ui::TreeItem node : SelectedTopNodes()) {
        // The first failed or cancelled save ends the whole command, leaving the remaining
        // selected workspaces unsaved.
        if (!m_group->SaveWorkSpace(static_cast<CWorkSpace*>(Record(node)->group), askName))
            return;
        RefreshNodesLike(*Record(node), nullptr);
    }
}

void CWSGTreeCtrl::OnMakeActive() {
    const CWSGItemData* caret = Record(caretItem());
    if (!m_group || !caret || caret->kind != CWSGItemData::KindWorkspace)
        return;
    // The former active workspace is read before the change, because its node has to be refreshed
    // as well as the new one's.
    CWorkSpace* previous = m_group->GetActiveWorkSpace();
    m_group->SetActiveWorkSpace(static_cast<CWorkSpace*>(caret->group));
    RefreshNodesOf(previous, nullptr, false);
    RefreshNodesOf(caret->group, nullptr, false);
}

// Works on the chosen node and those selected beside it under the same parent; selected nodes
// elsewhere in the tree are left alone. The chosen node's kind decides between the branch for
// groups and libraries and the one for files.
void CWSGTreeCtrl::OnDelete() {
    ui::TreeItem node = SelectedNode();
    const CWSGItemData* record = Record(node);
    if (!record)
        return;
    ui::TreeItem parent = parentItem(node);
    std::vector<ui::TreeItem> siblings;
    for (ui::TreeItem sibling : children(parent))
        if (isSelected(sibling))
            siblings.push_back(sibling);
    // Nothing goes while a cut of any of them (or below them) waits for its paste.
    for (ui::TreeItem sibling : siblings) {
        // The stack walks the complete subtree of each node. The walk ends before the first
        // delete, so a pending cut leaves everything as it was rather than half deleted.
        std::vector<ui::TreeItem> pending{sibling};
        while (!pending.empty()) {
            ui::TreeItem next = pending.back();
            pending.pop_back();
            if (!isItemEnabled(next))
                return;
            for (ui::TreeItem child : children(next))
                pending.push_back(child);
        }
    }
    // Shift is read once at the start, so releasing the key while a question is open changes
    // nothing.
    const bool permanent = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
    WaitCursor wait;
    if (record->kind == CWSGItemData::KindGroup || record->kind == CWSGItemData::KindLibrary) {
        const CWSGItemData* parentRecord = Record(parent);
        CWorkSpace* workspace =
            parentRecord && parentRecord->group ? parentRecord->group->GetWorkSpace() : nullptr;
        for (ui::TreeItem sibling : siblings) {
            const int kind = Record(sibling)->kind;
            // A library selected directly may lose its folder. Libraries below a deleted group go
            // through DeleteGroupNode(), which passes false, so their folders stay on disk.
            const bool deleted = kind == CWSGItemData::KindGroup ? DeleteGroupNode(sibling, permanent)
                                 : kind == CWSGItemData::KindLibrary
                                     ? DeleteLibraryNode(sibling, true, permanent)
                                     : false;
            // The node disappears only after the delete succeeded; a refused or cancelled one
            // stays visible.
            if (deleted)
                DeleteNode(sibling);
        }
        if (workspace)
            RefreshNodesOf(workspace, nullptr, false);
    } else if (record->IsFile()) {
        QStringList paths;
        for (ui::TreeItem sibling : siblings)
            if (Record(sibling)->IsFile())
                paths << Record(sibling)->name;
        CCollectorForExtractingObjects::Instance().DeleteUnusedObjects(false);
        platform::DeleteToTrash(paths, permanent, platform::LoadText(kStrDeleteFilesTitle));
        if (const CWSGItemData* library = Record(parent); library && library->library) {
            // The file nodes are not removed one by one. Filling the library again replaces them,
            // and the selection moves to the library node, which survives.
            FillLibrary(library->library, parent, true, false, false);
            SelectOnly(parent);
        }
    }
    RefreshLibraryIcons(nullptr);
}

// Clears the branch from the bottom up: sub-groups and libraries first, then the group itself.
// Nodes are not removed here; the caller drops the whole branch in one step. The result tells only
// about the group itself, and a group without a parent gives false.
bool CWSGTreeCtrl::DeleteGroupNode(ui::TreeItem node, bool permanent) {
    CZRLibGroup* group = Record(node)->group;
    for (ui::TreeItem child : children(node)) {
        // A child without a record counts as a placeholder and is passed over.
        const int kind = Record(child) ? Record(child)->kind : CWSGItemData::KindPlaceholder;
        if (kind == CWSGItemData::KindGroup)
            DeleteGroupNode(child, permanent);
        else if (kind == CWSGItemData::KindLibrary)
            DeleteLibraryNode(child, false, permanent);
    }
    CZRLibGroup* parent = group ? group->GetParent() : nullptr;
    return parent && parent->DeleteGroup(parent->FindGroup(group));
}

// Ends in one of two ways: the folder is deleted and the library dropped, or only the entries go
// and the files stay. False means that the library is still in its workspace, so the node must
// stay.
bool CWSGTreeCtrl::DeleteLibraryNode(ui::TreeItem node, bool withFolder, bool permanent) {
    const CWSGItemData* record = Record(node);
    CZRLibrary* library = record->library;
    CZRLibGroup* group = record->group;
    CWorkSpace* workspace = library ? library->GetWorkSpace() : nullptr;
    if (!library || !group || !workspace)
        return false;
    const QString name = library->GetName();
    QString folder = library->GetPath(false);
    // Separators at the end are cut, so "/lib/a/" becomes "/lib/a". The size test keeps a lone "/"
    // from turning into an empty path.
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    // A library listed in several groups keeps its folder when it is deleted from a sub-group;
    // deleted directly under the workspace, the folder may go as well.
    const bool heldByOne = library->groupCount <= 1 || group == workspace;
    const int mode = m_options ? m_options->fileOperationMode : 1;
    // The folder is touched only if every condition holds: one holder, a mode other than 2, a
    // direct delete, an absolute path and an existing folder. Missing options count as mode 1. In
    // all other cases the code below removes entries only.
    if (heldByOne && mode != 2 && withFolder && !QDir::isRelativePath(folder) && QFileInfo(folder).isDir()) {
        // The refusal is checked before the question, so the user is not asked about a delete that
        // would not be carried out.
        if (const QString refusal = FolderDeleteRefusal(folder, library, m_group); !refusal.isEmpty()) {
            platform::ShowMessageBox(refusal, QString(), platform::MessageButtons::Ok,
                                     platform::MessageIcon::Warning);
            return false;
        }
        CCollectorForExtractingObjects::Instance().DeleteUnusedObjects(false);
        const int files = CountFiles(folder);
        const QString question =
            permanent ? Tr("Delete the folder %1 of the library %2 with its %3 files permanently?")
                            .arg(folder, name)
                            .arg(files)
                      : Tr("Move the folder %1 of the library %2 with its %3 files to the trash?")
                            .arg(folder, name)
                            .arg(files);
        // A cancelled or failed delete keeps the library with its folder.
        if (platform::DeleteToTrash({folder}, permanent, platform::LoadText(kStrDeleteFolderTitle), question)
                .deleted.isEmpty())
            return false;
        // Looks for a library of the same name in another open workspace. If there is one, tool
        // windows are told of a change and given that library; otherwise they are told of the
        // deletion.
        CZRLibrary* replacement = nullptr;
        for (int i = 0; m_group && i < m_group->GetWorkSpaceNum() && !replacement; ++i)
            if (CWorkSpace* other = m_group->GetWorkSpace(i); other != workspace)
                replacement = other->CZRLibGroup::GetLib(name);
        if (replacement)
            BroadcastToToolWindows(g_wmWSViewCmd, wsview::LibraryChanged, 0, replacement);
        else
            BroadcastToToolWindows(g_wmWSViewCmd, wsview::LibraryDeleted, 0, library);
        return workspace->DeleteLib(workspace->FindLib(library));
    }
    // The sub-group's entry goes first, so the group does not go on listing a library that the
    // workspace has dropped.
    if (group != workspace)
        group->DeleteLib(group->FindLib(library));
    return workspace->DeleteLib(workspace->FindLib(library));
}

namespace {

// The dialog ended with OK; the container then takes the focus back.
bool Confirmed(CWorkspaceDialog& dialog, ui::Window* container) {
    if (dialog.DoModal() != platform::DialogResult::Ok)
        return false;
    if (container)
        container->setFocus();
    return true;
}

// The group a new item goes into for the node: a library's parent, a file's grandparent.
const CWSGItemData* GroupTargetRecord(const CWSGTreeCtrl& tree, ui::TreeItem& node) {
    // The node is changed for the caller, who inserts the new item below it. For a file in a
    // library of group G it ends as the node of G. Null means that no group was found there.
    const CWSGItemData* record = tree.Record(node);
    if (record && record->kind == CWSGItemData::KindLibrary)
        node = tree.parentItem(node);
    else if (record && record->IsFile())
        node = tree.parentItem(tree.parentItem(node));
    record = tree.Record(node);
    return record && record->IsGroupKind() && record->group ? record : nullptr;
}

} // namespace

void CWSGTreeCtrl::OnNewGroupOrLibrary() {
    ui::TreeItem target = SelectedNode();
    const CWSGItemData* record = GroupTargetRecord(*this, target);
    if (!record)
        return;
    CZRLibGroup* group = record->group;
    CWorkSpace* workspace = group->GetWorkSpace();
    CInsertTypeDlg type(widget());
    if (type.DoModal() != platform::DialogResult::Ok)
        return;
    if (type.insertType == 1) {
        CLibraryDlg dialog(widget());
        dialog.workSpace = workspace;
        dialog.parentGroup = group;
        if (!Confirmed(dialog, parent()))
            return;
        // A library of that name already in the workspace is taken instead of making a second one,
        // which lets several groups list the same library.
        CZRLibrary* library = workspace->CZRLibGroup::GetLib(dialog.name);
        if (!library)
            library = workspace->CreateLibrary(dialog.name, dialog.folder);
        // In a sub-group the library must also be accepted by that group; if it is not, no node is
        // made.
        if (!library || (group != workspace && !group->AddLib(library)))
            return;
        ui::TreeItem node = Insert(target, library->GetName(), LibraryImage(library),
                                   CWSGItemData::Make(CWSGItemData::KindLibrary, library, group));
        FillLibrary(library, node, true, false, false);
        SortChildren(target);
        SelectOnly(node);
        RefreshLibraryIcons(nullptr);
    } else if (type.insertType == 0) {
        CGroupDlg dialog(widget());
        dialog.workSpace = workspace;
        dialog.parentGroup = group;
        if (!Confirmed(dialog, parent()))
            return;
        auto made = std::make_unique<CZRLibGroup>(group, dialog.name);
        made->SetComment(dialog.comment);
        CZRLibGroup* added = made.get();
        // With groups hidden the new group exists in the model but gets no node. The pointer for
        // the node was taken earlier because AddGroup() can empty the owning one.
        if (!group->AddGroup(made) || !GroupsShown())
            return;
        ui::TreeItem node =
            Insert(target, added->GetName(), ImageGroup, CWSGItemData::Make(CWSGItemData::KindGroup, added));
        SelectOnly(node);
        SortChildren(target);
    }
}

void CWSGTreeCtrl::OnProperties() {
    ui::TreeItem node = SelectedNode();
    const CWSGItemData* record = Record(node);
    if (!record)
        return;
    if (record->IsFile()) {
        // For a file this command means opening it. A running label edit is ended first, then the
        // container receives the request.
        endLabelEdit();
        setFocus();
        SendToContainer(wscmd::Open);
    } else if (record->kind == CWSGItemData::KindGroup && record->group) {
        CZRLibGroup* group = record->group;
        CGroupDlg dialog(widget());
        dialog.isEdit = 1;
        dialog.name = group->GetName();
        dialog.comment = group->GetComment();
        dialog.workSpace = group->GetWorkSpace();
        dialog.parentGroup = group->GetParent();
        dialog.group = group;
        if (!Confirmed(dialog, parent()))
            return;
        group->Rename(dialog.name);
        group->SetComment(dialog.comment);
        // The node shows the name as read back from the group, not as typed in the dialog.
        setItemText(node, group->GetName());
    } else if (record->kind == CWSGItemData::KindLibrary && record->library) {
        CZRLibrary* library = record->library;
        if (!EditLibraryProperties(*library, record->group, widget()))
            return;
        if (ui::Window* container = parent())
            container->setFocus();
        // Other tool windows may show the same library, so they are told as well; after that this
        // tree refreshes its own nodes.
        BroadcastToToolWindows(g_wmWSViewCmd, wsview::LibraryChanged, 0, library);
        RefreshNodesOf(library, nullptr, true);
        RefreshLibraryIcons(nullptr);
    } else if (record->kind == CWSGItemData::KindWorkspace && record->group) {
        auto* workspace = static_cast<CWorkSpace*>(record->group);
        CWorkSpaceDlg dialog(widget());
        dialog.name = workspace->GetName();
        dialog.author = workspace->GetAuthor();
        dialog.comment = workspace->GetComment();
        dialog.company = workspace->GetCompany();
        dialog.fileName = workspace->GetFileName();
        if (!Confirmed(dialog, parent()))
            return;
        // The name and file name are shown in the dialog, but only author, comment and company are
        // written back.
        workspace->SetAuthor(dialog.author);
        workspace->SetComment(dialog.comment);
        workspace->SetCompany(dialog.company);
    }
}

void CWSGTreeCtrl::OnLibrariesDialog() {
    CLibrariesDlg dialog(m_group, widget());
    // The dialog's result is not looked at: the tree is rebuilt however it was closed.
    dialog.DoModal();
    Rebuild(true);
    if (ui::Window* container = parent())
        container->setFocus();
}

void CWSGTreeCtrl::OnImportFolderTree() {
    ui::TreeItem target = SelectedNode();
    const CWSGItemData* record = GroupTargetRecord(*this, target);
    if (!record)
        return;
    CZRLibGroup* group = record->group;
    platform::FileChooserRequest request;
    request.owner = widget();
    request.caption = platform::LoadText(kStrImportFolderTitle);
    request.folder = true;
    QString folder = platform::CurrentUserInteraction().ChooseFile(request);
    if (folder.isEmpty())
        return;
    // ImportFolder() names the group or library after the last part of the path, and
    // QFileInfo::fileName() is empty for a path that ends in a separator.
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    int relative = 1;
    winsetp(kImportDialog, QString(), {{WinsetpItem::CheckBox, kMsgRelativeFolders, 0, &relative, 1, 0}});
    ImportFolder(folder, group->GetWorkSpace(), group, relative == 1);
    Rebuild(true);
    RefreshLibraryIcons(nullptr);
}

void CWSGTreeCtrl::OnNewDrawing() {
    ui::TreeItem node = SelectedNode();
    const CWSGItemData* record = Record(node);
    // From a file the command moves up to its library, so the new drawing lands beside the
    // selected one.
    if (record && record->IsFile()) {
        node = parentItem(node);
        record = Record(node);
    }
    if (!record || record->kind != CWSGItemData::KindLibrary || !record->library)
        return;
    OstrelServerAppProxy* program = GlobalContainer::Instance().Application();
    const ui::DocTemplate* drawings = program ? program->GetDocTemplate() : nullptr;
    if (!drawings)
        return;
    CZRLibrary* library = record->library;
    // The first configured document extension is used, and "grb" when there are no options or the
    // list is empty.
    const QString extension = m_options && !m_options->documentExtensions.isEmpty()
                                  ? m_options->documentExtensions.front()
                                  : QStringLiteral("grb");
    // Always numbered: even the first new drawing carries 1.
    const std::optional<QString> path = MakeFreeFileName(library->GetPath(false) + drawings->UntitledName() +
                                                         QStringLiteral(".") + extension);
    DrawingContent empty;
    empty.pages.emplace_back();
    // Without a free name the file gets an empty path, and the test of path below stops before it
    // is opened.
    QFile file(path.value_or(QString()));
    // Made exclusively: a file that appeared meanwhile is never overwritten.
    const bool made = path && file.open(QIODevice::WriteOnly | QIODevice::NewOnly) &&
                      file.write(serializeGrb(empty)) >= 0 && file.flush();
    if (!made) {
        // The file is open only if this call created it. A partly written one is removed, while an
        // existing file that made the exclusive open fail is left alone.
        if (file.isOpen())
            file.remove();
        platform::ShowMessageBox(platform::LoadText(kStrDrawingNotCreated) + u' ' +
                                     platform::LoadText(kStrCheckTheFolder),
                                 QString(), platform::MessageButtons::Ok, platform::MessageIcon::Error);
        return;
    }
    // Closed before the library is filled, so the fill meets a finished file that is no longer
    // held open here.
    file.close();
    FillLibrary(library, node, true, false, false);
    expand(node, true);
    // The new node is found by its full path. It is selected and put into rename at once, so the
    // user can replace the numbered name.
    for (ui::TreeItem child : children(node))
        if (Record(child) && Record(child)->name == *path) {
            SelectOnly(child);
            StartRename();
            break;
        }
}
