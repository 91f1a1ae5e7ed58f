// Filling and refreshing the workspace tree, its images and its expanded state.
#include "library/ws_tree_ctrl.h"

#include "kernel_api/cartula_api.h"
#include "kernel_api/documents/lib_icons.h"
#include "kernel_api/drawing/drawing_image.h"
#include "kernel_api/path_names.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/library_items.h"
#include "library/ws_list_tip.h"
#include "platform/core/registry.h"
#include "platform/core/win_app.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QSet>
#include <QWidget>

namespace {

// One flag serves every tree in the process. FillLibrary raises it while it works and
// LibraryFillInProgress hands it out.
bool g_libraryFill = false;

// The test is on the text alone: a path counts as a folder when it ends in a separator, whether or
// not it exists on disk.
bool IsFolderPath(const QString& path) {
    return path.endsWith(u'/') || path.endsWith(u'\\');
}

const QString kExpandedSection = QStringLiteral("TreeItemsState");

} // namespace

bool CWSGTreeCtrl::LibraryFillInProgress() {
    return g_libraryFill;
}

CWSGTreeCtrl::CWSGTreeCtrl() {
    RegisterCommands();
    RegisterClipboardCommands();
}

CWSGTreeCtrl::~CWSGTreeCtrl() {
    // The queue's callback captures this control and walks its tree, so the queue goes before the
    // nodes do.
    m_thumbnails.reset();
    DeleteAllNodes();
}

bool CWSGTreeCtrl::Create(ui::Window* parent, unsigned controlId) {
    if (!create(parent, controlId))
        return false;
    // Nodes use the Image constants directly as indexes into the control's image list. The
    // standard icons must therefore be added first and in their given order, before any file icon
    // takes an index.
    std::vector<QIcon> images;
    LoadStandardLibIcons(images);
    for (const QIcon& icon : images)
        addImage(icon);
    // Answers come back through ShowThumbnails. The loader captures nothing of the control,
    // because pages are drawn off the window's thread.
    m_thumbnails = std::make_unique<ThumbnailQueue>(
        widget(), 16, [this](const std::vector<ThumbnailQueue::Answer>& answers) { ShowThumbnails(answers); },
        [](const QString& path, int size) {
            return ThumbnailQueue::Answer{path, VekLoadZRDocImage(path, size)};
        });
    new CWSGListTip(static_cast<QAbstractItemView*>(widget())); // the view owns it
    RegisterDropTarget(*this);
    return true;
}

void CWSGTreeCtrl::onWidgetDestroyed() {
    m_anchor = nullptr;
}

// Before the window exists the group is only stored. With a window the tree is rebuilt without its
// expanded state, since the old paths belong to the previous group.
void CWSGTreeCtrl::SetWorkspaceGroup(CWSGroup* group) {
    if (group == m_group)
        return;
    m_group = group;
    if (isWindow())
        Rebuild(false);
}

bool CWSGTreeCtrl::GroupsShown() const {
    return m_options && m_options->GroupsShown();
}

bool CWSGTreeCtrl::PicturesShown() const {
    return m_options && m_options->PicturesShown();
}

// Without a group there is nothing to measure use against, so a library then counts as used and is
// not drawn as unused.
bool CWSGTreeCtrl::IsInUse(const CZRLibrary* library, bool ofAnyGroup) const {
    return !m_group || m_group->IsLibraryUsing(library, ofAnyGroup);
}

// The new node takes over the record, and the record points back to its node. If the insertion
// fails the record is released here, so a caller that gets null must not touch it again.
ui::TreeItem CWSGTreeCtrl::Insert(ui::TreeItem parent, const QString& text, int image, CWSGItemData* record) {
    ui::TreeItem node = insertItem(parent, text, image, record);
    if (!node) {
        record->Release();
        return nullptr;
    }
    record->treeItem = node;
    return node;
}

void CWSGTreeCtrl::SortChildren(ui::TreeItem node) {
    sortChildren(node, [](void* a, void* b) {
        return CompareLibraryItems(static_cast<CWSGItemData*>(a), static_cast<CWSGItemData*>(b));
    });
}

int CWSGTreeCtrl::WorkspaceImage(CWorkSpace* workspace) const {
    const bool active = m_group && m_group->GetActiveWorkSpace() == workspace;
    int image = active ? ImageActiveWorkspace : ImageWorkspace;
    try {
        if (Tessel().FindFile(workspace->GetFileName()))
            image = active ? ImageActivePdmWorkspace : ImagePdmWorkspace;
    } catch (const ZRPDMExceptionProxy&) {
        // The image without the PDM mark serves.
    }
    return image;
}

// The folder's own icon wins, then the missing mark, then the used or unused image. An index of 0
// from GetFileIconIndex means that the folder has no icon of its own.
int CWSGTreeCtrl::LibraryImage(CZRLibrary* library) {
    if (const int icon = GetFileIconIndex(library->GetPath()))
        return icon;
    if (!(library->state & CZRLibrary::StateFolderExists))
        return ImageLibraryMissing;
    return IsInUse(library, true) ? ImageLibrary : ImageLibraryUnused;
}

// Building.

void CWSGTreeCtrl::PruneChildren(ui::TreeItem node, bool fresh,
                                 const std::function<bool(const CWSGItemData&)>& keep) {
    if (fresh) {
        DeleteChildren(node);
        return;
    }
    for (ui::TreeItem child : children(node)) {
        select(child, false);
        setItemEnabled(child, true);
        const CWSGItemData* record = Record(child);
        if (!record || !keep(*record))
            DeleteNode(child);
    }
}

void CWSGTreeCtrl::RemovePlaceholder(ui::TreeItem node) {
    for (ui::TreeItem child : children(node))
        if (Record(child) && Record(child)->kind == CWSGItemData::KindPlaceholder)
            DeleteNode(child);
}

// Expanded paths are made of node texts, so they outlive the nodes, but they must be collected
// before the nodes are deleted. Without a group the loop does not run and the tree stays empty.
// Each workspace is filled collapsed, and its contents are read once it is open.
void CWSGTreeCtrl::Rebuild(bool keepExpanded) {
    setRedraw(false);
    const QStringList expanded = keepExpanded ? CollectExpandedPaths() : QStringList();
    DeleteAllNodes();
    for (int i = 0; m_group && i < m_group->GetWorkSpaceNum(); ++i) {
        CWorkSpace* workspace = m_group->GetWorkSpace(i);
        ui::TreeItem node = Insert(nullptr, workspace->GetName(), WorkspaceImage(workspace),
                                   CWSGItemData::Make(CWSGItemData::KindWorkspace, workspace));
        if (node)
            FillGroup(workspace, node, true, false);
    }
    SortChildren(nullptr);
    if (keepExpanded)
        ExpandPaths(expanded);
    setRedraw(true);
    const std::vector<ui::TreeItem> top = children(nullptr);
    if (!top.empty())
        SelectOnly(top.front());
}

// Brings the children of a group or workspace node in line with the model. Only an open node, or
// one filled with expandNow, gets its subgroups and libraries; a collapsed one is pruned and given
// a placeholder. The recursion passes expandNow as false, so it goes only as deep as the tree is
// open.
void CWSGTreeCtrl::FillGroup(CZRLibGroup* group, ui::TreeItem node, bool fresh, bool expandNow) {
    if (!group || !node)
        return;
    // An open node is read at once: its placeholder is never a row of its own.
    expandNow = expandNow || isExpanded(node);
    const bool atWorkspace = Record(node) && Record(node)->kind == CWSGItemData::KindWorkspace;
    const bool groups = GroupsShown();
    PruneChildren(node, fresh, [&](const CWSGItemData& record) {
        if (record.kind == CWSGItemData::KindGroup)
            return groups && group->FindGroup(record.group) >= 0;
        // With groups shown, a library that belongs to some group appears under that group and not
        // directly under the workspace. For example, groupCount 1 drops it here, while groupCount
        // 0 keeps it. The library is dereferenced only after FindLib has found it in the group.
        if (record.kind == CWSGItemData::KindLibrary)
            return group->FindLib(record.library) >= 0 &&
                   !(atWorkspace && groups && record.library->groupCount > 0);
        return false;
    });
    // The blank child gives a collapsed node something to open. It is added only when pruning left
    // no children, so a node that kept real ones does not get it.
    if (!expandNow) {
        if (children(node).empty())
            Insert(node, QStringLiteral(" "), -1,
                   CWSGItemData::Make(CWSGItemData::KindPlaceholder, QStringLiteral(" ")));
        SortChildren(node);
        return;
    }
    RemovePlaceholder(node);
    if (groups) {
        for (int i = 0; i < group->GetNumGroup(); ++i) {
            CZRLibGroup* sub = group->GetGroup(i);
            ui::TreeItem child = nullptr;
            // A name alone does not settle the match, since a library beside the group may bear
            // the same name. The search goes on from each hit until the kind fits too, then points
            // the kept record at the current object.
            if (!fresh)
                for (ui::TreeItem found = FindChildByText(*this, node, nullptr, sub->GetName(), false); found;
                     found = FindChildByText(*this, node, found, sub->GetName(), false))
                    if (Record(found) && Record(found)->kind == CWSGItemData::KindGroup) {
                        Record(found)->group = sub;
                        child = found;
                        break;
                    }
            if (!child)
                child = Insert(node, sub->GetName(), ImageGroup,
                               CWSGItemData::Make(CWSGItemData::KindGroup, sub));
            if (child)
                FillGroup(sub, child, fresh, false);
        }
    }
    for (int i = 0; i < group->GetNumLib(); ++i) {
        CZRLibrary* library = group->GetLib(i);
        // The same condition as in the pruning above. The two must agree, or a refresh would
        // remove a library node and add it straight back.
        if (atWorkspace && groups && library->groupCount > 0)
            continue;
        library->UpdateFromTessel();
        ui::TreeItem child = nullptr;
        if (!fresh)
            for (ui::TreeItem found = FindChildByText(*this, node, nullptr, library->GetName(), false); found;
                 found = FindChildByText(*this, node, found, library->GetName(), false))
                if (Record(found) && Record(found)->kind == CWSGItemData::KindLibrary) {
                    Record(found)->library = library;
                    Record(found)->group = group;
                    child = found;
                    break;
                }
        if (!child)
            child = Insert(node, library->GetName(), LibraryImage(library),
                           CWSGItemData::Make(CWSGItemData::KindLibrary, library, group));
        if (child)
            FillLibrary(library, child, fresh, (atWorkspace && groups) || fresh, false);
    }
    SortChildren(node);
}

// Adds nodes for the library's files that match the option extensions. As a probe it adds none and
// returns at the first match with content set to true. The library's path must end in a separator,
// because file names are appended to it directly.
void CWSGTreeCtrl::ListFolder(CZRLibrary* library, ui::TreeItem node, bool fresh, bool probe, bool& content) {
    const QString folder = library->GetPath();
    const QDir dir(folder);
    struct Source {
        const QStringList* extensions;
        bool pictures;
    };
    const QStringList none;
    std::vector<CWSGItemData*> found;
    // A refresh keeps the nodes of files shown already; most names are found by their folded
    // text at once, the rest by the tree's own comparison.
    QSet<QString> shown;
    if (!fresh)
        for (ui::TreeItem child : children(node))
            shown.insert(itemText(child).toCaseFolded());
    auto isShown = [&](const QString& name) {
        return shown.contains(name.toCaseFolded()) || FindChildByText(*this, node, nullptr, name, false);
    };
    // Without options both lists are empty, so no file matches and the kind below is never worked
    // out. PicturesShown() is true only when m_options is set, which also covers the later call to
    // IsPicExt.
    const Source sources[] = {
        {m_options ? &m_options->documentExtensions : &none, false},
        {m_options && PicturesShown() ? &m_options->pictureExtensions : &none, true},
    };
    // The folder is read once and matched against every extension: a name filter per extension
    // would read a folder of thousands again for each.
    const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Name);
    // The icon names come from the listing already read, which spares GetFileIconIndex a disk
    // check for each document.
    const QSet<QString> iconFiles = IconFileNames(files);
    for (const Source& source : sources) {
        for (const QString& extension : *source.extensions) {
            // The kind follows the list the extension came from. If "png" is a document extension,
            // IsPicExt accepts it and pictures are shown, its files become KindPictureDocument;
            // with pictures hidden they are KindDocument.
            const int kind = source.pictures ? CWSGItemData::KindPicture
                             : PicturesShown() && m_options->IsPicExt(extension)
                                 ? CWSGItemData::KindPictureDocument
                                 : CWSGItemData::KindDocument;
            const QRegularExpression pattern(
                QRegularExpression::wildcardToRegularExpression(QStringLiteral("*.") + extension),
                QRegularExpression::CaseInsensitiveOption);
            for (const QFileInfo& file : files) {
                // Only regular files: reading a pipe or a device would hang the window.
                if (!pattern.match(file.fileName()).hasMatch() || !file.isFile() || file.isHidden())
                    continue;
                content = true;
                if (probe)
                    return;
                if (!fresh && isShown(file.fileName()))
                    continue;
                found.push_back(CWSGItemData::Make(CWSGItemData::Kind(kind), folder + file.fileName()));
            }
        }
    }
    // Added in order, the node's sort finds nothing to move.
    SortLibraryItems(found);
    std::vector<ui::TreeCtrl::NewItem> items;
    items.reserve(found.size());
    for (CWSGItemData* record : found) {
        const int image = record->kind == CWSGItemData::KindPicture
                              ? int(ImagePicture)
                              : GetFileIconIndex(record->name, &iconFiles);
        // The node shows the name without its folder. For the folder "lib/", 4 characters long,
        // the record "lib/a.png" gives the text "a.png".
        items.push_back({record->name.mid(folder.size()), image, record});
    }
    // One insertion for the folder: the view hears of thousands of nodes once.
    const std::vector<ui::TreeItem> nodes = insertItems(node, items);
    // Nodes come back in the order of the records. A record beyond the end of the returned list
    // has no node to own it, so it is released here.
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (i < nodes.size())
            found[i]->treeItem = nodes[i];
        else
            found[i]->Release();
    }
}

// Refreshes one library node. With scan the folder is listed; without it, files that have gone are
// dropped and an empty node gets a placeholder. An open node is always scanned in full, whatever
// the caller asked for, because its rows are in view.
void CWSGTreeCtrl::FillLibrary(CZRLibrary* library, ui::TreeItem node, bool fresh, bool probe, bool scan) {
    if (!library || !node)
        return;
    if (isExpanded(node)) {
        scan = true;
        probe = false;
    }
    // The old value is put back at the end instead of false, so a fill started inside another does
    // not clear the flag while the outer one is still running.
    const bool previousFill = g_libraryFill;
    g_libraryFill = true;
    WaitCursor wait;
    if (scan)
        library->UpdateFromTessel();
    // The placeholder is not a file, so a refresh keeps it here. It goes only when the folder is
    // about to be listed.
    PruneChildren(node, fresh, [](const CWSGItemData& record) {
        return !record.IsFile() || QFileInfo(record.name).isFile();
    });
    bool content = false;
    if (scan) {
        RemovePlaceholder(node);
        ListFolder(library, node, fresh, probe, content);
    } else if (children(node).empty()) {
        Insert(node, QStringLiteral(" "), -1,
               CWSGItemData::Make(CWSGItemData::KindPlaceholder, QStringLiteral(" ")));
    }
    if (children(node).empty() || probe) {
        expand(node, false);
        if (probe)
            setHasChildrenMark(node, content);
    } else if (!fresh) {
        // Fresh children came in order; kept ones and new ones need the sort.
        SortChildren(node);
    }
    g_libraryFill = previousFill;
}

// Refreshing.

void CWSGTreeCtrl::RefreshNodesOf(const void* object, ui::TreeItem start, bool fresh) {
    for (ui::TreeItem node : children(start)) {
        CWSGItemData* record = Record(node);
        if (record && record->GroupOf() && record->GroupOf() == object) {
            CZRLibGroup* group = record->GroupOf();
            setItemText(node, group->GetName());
            FillGroup(group, node, fresh, false);
            if (isExpanded(node) && children(node).empty())
                expand(node, false);
            // A group node shows the open image only if it is expanded and still has children
            // after the fill.
            if (record->kind == CWSGItemData::KindGroup)
                setItemImage(node, isExpanded(node) && !children(node).empty() ? ImageGroupOpen : ImageGroup);
            else
                setItemImage(node, WorkspaceImage(static_cast<CWorkSpace*>(group)));
        } else if (record && record->LibraryOf() && record->LibraryOf() == object) {
            CZRLibrary* library = record->LibraryOf();
            setItemText(node, library->GetName());
            FillLibrary(library, node, fresh, false, false);
            const bool missing = !(library->state & CZRLibrary::StateFolderExists);
            if (isExpanded(node) && (missing || children(node).empty()))
                expand(node, false);
            setItemImage(node, missing            ? ImageLibraryMissing
                               : isExpanded(node) ? ImageLibraryOpen
                                                  : ImageLibrary);
        } else {
            RefreshNodesOf(object, node, fresh);
        }
    }
}

// Unlike RefreshNodesOf, this matches by the record's Equal, so it reaches file nodes too. It
// always keeps surviving children and scans a matching library's folder even when the node is
// collapsed. A matching file node is deleted once its file has gone.
void CWSGTreeCtrl::RefreshNodesLike(const CWSGItemData& wanted, ui::TreeItem start) {
    if (wanted.IsEmpty())
        return;
    for (ui::TreeItem node : children(start)) {
        CWSGItemData* record = Record(node);
        if (!record || !record->Equal(wanted)) {
            RefreshNodesLike(wanted, node);
            continue;
        }
        if (CZRLibGroup* group = record->GroupOf()) {
            FillGroup(group, node, false, false);
        } else if (CZRLibrary* library = record->LibraryOf()) {
            FillLibrary(library, node, false, false, true);
            const bool missing = !(library->state & CZRLibrary::StateFolderExists);
            if (missing && children(node).empty())
                expand(node, false);
            const bool open = isExpanded(node) && !children(node).empty();
            setItemImage(node, missing ? ImageLibraryMissing : open ? ImageLibraryOpen : ImageLibrary);
        } else if (record->IsFile() && !QFileInfo(record->name).isFile()) {
            DeleteNode(node);
        }
    }
}

// Changes images only and reads no folder, so it suits a change in which libraries are used. An
// expanded node keeps an open image even if its folder is missing; the missing image is for
// collapsed ones.
void CWSGTreeCtrl::RefreshLibraryIcons(ui::TreeItem node) {
    for (ui::TreeItem child : children(node)) {
        const CWSGItemData* record = Record(child);
        if (record && record->kind == CWSGItemData::KindLibrary && record->library) {
            const bool inUse = IsInUse(record->library, true);
            if (isExpanded(child))
                setItemImage(child, inUse ? ImageLibraryOpen : ImageLibraryUnusedOpen);
            else if (!(record->library->state & CZRLibrary::StateFolderExists))
                setItemImage(child, ImageLibraryMissing);
            else
                setItemImage(child, inUse ? ImageLibrary : ImageLibraryUnused);
        }
        RefreshLibraryIcons(child);
    }
}

// Deleting.

void CWSGTreeCtrl::DeleteNode(ui::TreeItem node) {
    if (!node)
        return;
    DeleteChildren(node);
    if (CWSGItemData* record = Record(node)) {
        setItemData(node, nullptr);
        record->Release();
    }
    if (InSubtree(m_anchor, node))
        m_anchor = nullptr;
    deleteItem(node);
}

void CWSGTreeCtrl::DeleteChildren(ui::TreeItem node) {
    // The records go first, then the nodes in one step: one by one, a folder of thousands of
    // drawings would take the control quadratic time.
    std::vector<ui::TreeItem> pending = children(node);
    while (!pending.empty()) {
        ui::TreeItem child = pending.back();
        pending.pop_back();
        for (ui::TreeItem grandChild : children(child))
            pending.push_back(grandChild);
        if (CWSGItemData* record = Record(child)) {
            setItemData(child, nullptr);
            record->Release();
        }
    }
    // The node itself stays, so an anchor resting on it remains valid; one below it must be
    // cleared before the nodes go. A null node means the whole tree, and it needs its own test
    // because InSubtree answers false for a null root.
    if (!node || (InSubtree(m_anchor, node) && m_anchor != node))
        m_anchor = nullptr;
    deleteChildren(node);
}

void CWSGTreeCtrl::DeleteAllNodes() {
    // Clearing the tree moves the caret on and on: no selection the user made.
    QWidget* tree = widget();
    // The earlier blocking state is remembered and restored, so a caller that had already blocked
    // the signals still has them blocked afterwards.
    const bool blocked = tree && tree->blockSignals(true);
    setRedraw(false);
    DeleteChildren(nullptr);
    m_anchor = nullptr;
    setRedraw(true);
    if (tree)
        tree->blockSignals(blocked);
}

// A node counts as part of its own subtree. The climb ends at null before comparing it, so a null
// node or a null root gives false.
bool CWSGTreeCtrl::InSubtree(ui::TreeItem node, ui::TreeItem root) const {
    for (ui::TreeItem up = node; up; up = parentItem(up))
        if (up == root)
            return true;
    return false;
}

// Searches down from the top and only compares the given handle, never asking the tree about it.
// It can therefore be called with an item that may have been deleted, where climbing its parents
// could not.
bool CWSGTreeCtrl::Contains(ui::TreeItem node) const {
    std::vector<ui::TreeItem> pending = children(nullptr);
    while (!pending.empty()) {
        ui::TreeItem item = pending.back();
        pending.pop_back();
        if (item == node)
            return true;
        for (ui::TreeItem child : children(item))
            pending.push_back(child);
    }
    return false;
}

// File icons.

int CWSGTreeCtrl::GetFileIconIndex(const QString& path, const QSet<QString>* iconFiles) {
    if (const auto cached = m_icons.find(path); cached != m_icons.end() && cached->second != 0)
        return cached->second;
    QIcon icon;
    if (IsFolderPath(path)) {
        icon = LoadFolderIcon(path, 16);
        if (icon.isNull())
            return m_icons[path] = 0;
    } else {
        icon = VekLoadDocIcon(path, 16);
        if (icon.isNull()) {
            const QString name = GetPathBaseName(path) + QStringLiteral(".ico");
            if (iconFiles ? iconFiles->contains(name) : QFileInfo(GetPathFolder(path) + name).isFile())
                icon = QIcon(GetPathFolder(path) + name);
        }
        if (icon.isNull()) {
            // The page is drawn off the window's thread; the plain image stands in meanwhile.
            if (m_thumbnails)
                m_thumbnails->Request(path);
            // The plain image is cached as well, and ShowThumbnails overwrites the entry when the
            // picture arrives.
            return m_icons[path] = ImageFile;
        }
    }
    return m_icons[path] = addImage(icon);
}

void CWSGTreeCtrl::ShowThumbnails(const std::vector<ThumbnailQueue::Answer>& answers) {
    QHash<QString, int> images;
    // The cache is updated even if no node shows the file now, so a node created later gets the
    // picture at once. A null image is skipped and leaves the plain one in place. The conversion
    // to QPixmap belongs here, on the window's side, as the queue delivers a QImage.
    for (const ThumbnailQueue::Answer& answer : answers)
        if (!answer.image.isNull())
            images[answer.path] = m_icons[answer.path] = addImage(QIcon(QPixmap::fromImage(answer.image)));
    if (images.empty())
        return;
    // The tree is walked once for all the pictures of the batch; only nodes still showing the
    // plain image wait for one.
    std::vector<ui::TreeItem> pending = children(nullptr);
    while (!pending.empty()) {
        ui::TreeItem node = pending.back();
        pending.pop_back();
        if (itemImage(node) == ImageFile)
            if (const CWSGItemData* record = Record(node); record && record->IsFile())
                if (const auto found = images.constFind(record->name); found != images.constEnd())
                    setItemImage(node, found.value());
        for (ui::TreeItem child : children(node))
            pending.push_back(child);
    }
}

// Expanded state.

QStringList CWSGTreeCtrl::CollectExpandedPaths() const {
    QStringList paths;
    const std::function<void(ui::TreeItem, const QString&)> walk = [&](ui::TreeItem node,
                                                                       const QString& path) {
        for (ui::TreeItem child : children(node)) {
            if (!isExpanded(child))
                continue;
            const QString childPath = path.isEmpty() ? itemText(child) : path + u';' + itemText(child);
            const std::vector<ui::TreeItem> grandChildren = children(child);
            if (std::none_of(grandChildren.begin(), grandChildren.end(),
                             [&](ui::TreeItem g) { return isExpanded(g); }))
                paths.push_back(childPath);
            walk(child, childPath);
        }
    };
    walk(nullptr, QString());
    return paths;
}

void CWSGTreeCtrl::ExpandPaths(const QStringList& paths) {
    for (const QString& path : paths) {
        const QStringList texts = path.split(u';', Qt::SkipEmptyParts);
        if (texts.isEmpty())
            continue;
        // The null item stands for the root, so the first text is matched against the top nodes.
        // Siblings with the same text are all opened and followed. If a text is not found, the
        // level becomes empty and the rest of the path does nothing.
        std::vector<ui::TreeItem> level = {nullptr};
        for (const QString& text : texts) {
            std::vector<ui::TreeItem> next;
            for (ui::TreeItem parent : level)
                for (ui::TreeItem child : children(parent))
                    if (itemText(child) == text) {
                        // The next level's children are read only after this call, so nodes added
                        // by the expansion are found as well.
                        expand(child, true);
                        next.push_back(child);
                    }
            level = std::move(next);
        }
    }
}

void CWSGTreeCtrl::SaveExpandedState() const {
    platform::WinApp* app = platform::WinApp::Current();
    if (!app)
        return;
    const QString section = GetCurrentSectionName() + u'\\' + kExpandedSection;
    // The old key goes first: after a save of five paths, a save of two would otherwise leave
    // Expand2 to Expand4 behind. With nothing expanded the section stays absent, and
    // LoadExpandedState then reads a count of 0.
    platform::CurrentUserHive().DeleteKey(app->ProfileKeyPath(section));
    const QStringList paths = CollectExpandedPaths();
    if (paths.isEmpty())
        return;
    app->WriteProfileInt(section, QStringLiteral("Count"), int(paths.size()));
    for (qsizetype i = 0; i < paths.size(); ++i)
        app->WriteProfileString(section, QStringLiteral("Expand%1").arg(i), paths[i]);
}

// Restores what SaveExpandedState wrote, so section and value names must match there and here. The
// nodes must already be in the tree, as paths are matched by text. An empty string among the
// values is skipped by ExpandPaths.
void CWSGTreeCtrl::LoadExpandedState() {
    platform::WinApp* app = platform::WinApp::Current();
    if (!app)
        return;
    const QString section = GetCurrentSectionName() + u'\\' + kExpandedSection;
    const int count = app->GetProfileInt(section, QStringLiteral("Count"), 0);
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths.push_back(app->GetProfileString(section, QStringLiteral("Expand%1").arg(i)));
    setRedraw(false);
    ExpandPaths(paths);
    setRedraw(true);
}
