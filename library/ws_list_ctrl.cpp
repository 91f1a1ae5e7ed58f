/*
 * Fills and runs the content list that shows the children of one tree node. ShowFolder is the
 * centre: it lets go of the old rows, reads the child nodes and appends rows that share the tree's
 * records by reference count. Opening an entry, renaming and the commands that the tree carries
 * out lead back to it. The tree acts on its own selection, so the list copies its selection there
 * before a command. Images are cached by path and file time; drawings without a ready icon show a
 * default until the thumbnail queue answers, and ApplyThumbnails then swaps the images of the
 * rows.
 */
#include "library/ws_list_ctrl.h"

#include "kernel_api/cartula_api.h"
#include "kernel_api/documents/lib_icons.h"
#include "kernel_api/drawing/drawing_image.h"
#include "kernel_api/messages.h"
#include "kernel_api/path_names.h"
#include "kernel_api/window_messages.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/library_ids.h"
#include "library/library_items.h"
#include "library/ws_tree_ctrl.h"
#include "platform/core/texts.h"
#include "platform/core/win_app.h"
#include "platform/ui/command_update.h"
#include "platform/ui/messages.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QWidget>

namespace {

constexpr unsigned kMsgNameColumn = 3089, kMsgCommentColumn = 3090, kStrUpEntry = 2245;
const QString kNameWidthKey = QStringLiteral("WSGLISTCTRL_NAMECOLWIDTH");
const QString kCommentWidthKey = QStringLiteral("WSGLISTCTRL_COMMENTCOLWIDTH");

// Commands that act on library items: the tree carries them out on the list's selection.
constexpr unsigned kTreeCommands[] = {755,  1109, 1110, 1119, 1120, 1121,  1127,  1130, 1131,
                                      1132, 1139, 1142, 1249, 9101, 57634, 57635, 57637};
// Commands whose state the tree's (and through it the container's) handlers give.
bool IsTreeUpdated(unsigned id) {
    // The range leaves out one number: 768 and 770 to 777 pass, 769 does not. OnCmdMsg uses this
    // for state questions alone, while the ids in kTreeCommands are also carried out by the tree.
    return id == 755 || (id >= 768 && id <= 777 && id != 769) || id == 1129 || (id >= 1133 && id <= 1138);
}

QString SelectionSection() {
    return GetCurrentSectionName() + QStringLiteral("\\TreeItemsState");
}

bool IsFolderPath(const QString& path) {
    // The trailing separator alone decides and the disk is not asked, so a folder's path without
    // one is handled as a file.
    return path.endsWith(u'/') || path.endsWith(u'\\');
}

QImage Scaled(const QImage& image, int size) {
    // The image is fitted into a square of that size and keeps its proportions: 200 by 100 becomes
    // 32 by 16 for size 32.
    return image.isNull() ? image : image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QDateTime Modified(const QString& path) {
    return QFileInfo(path).lastModified();
}

} // namespace

CWSGListCtrl::CWSGListCtrl() {
    RegisterCommands();
}

CWSGListCtrl::~CWSGListCtrl() {
    ClearItems();
}

bool CWSGListCtrl::Create(ui::Window* parent, unsigned controlId) {
    if (!create(parent, controlId))
        return false;
    // The queue needs the widget, so it is made after the window. The function that loads a
    // picture captures nothing of the list, because it runs off the window's thread; the answers
    // come back through ApplyThumbnails.
    m_thumbnails = std::make_unique<ThumbnailQueue>(
        widget(), 32,
        [this](const std::vector<ThumbnailQueue::Answer>& answers) { ApplyThumbnails(answers); },
        [](const QString& path, int size) {
            // The time before the picture: a file changed meanwhile is drawn again next time.
            ThumbnailQueue::Answer answer{path, {}, -1, Modified(path)};
            answer.image = VekLoadPreviewImage(path, size);
            return answer;
        });
    return true;
}

QString CWSGListCtrl::ListSection() const {
    return platform::WinApp::Current() ? GetCurrentSectionName() + QStringLiteral("\\ListControl")
                                       : QStringLiteral("WSVIEWPARAM");
}

void CWSGListCtrl::InitControl() {
    if (platform::WinApp* app = platform::WinApp::Current()) {
        m_nameWidth = app->GetProfileInt(ListSection(), kNameWidthKey, 150);
        m_commentWidth = app->GetProfileInt(ListSection(), kCommentWidthKey, 150);
    }
    // Set before the columns: their first sizes are no user's choice.
    const int nameWidth = m_nameWidth, commentWidth = m_commentWidth;
    insertColumn(0, ZRGetMessage(kMsgNameColumn), nameWidth);
    insertColumn(1, ZRGetMessage(kMsgCommentColumn), commentWidth);
    // OnColumnResized writes these members and may run while the columns are inserted, so the
    // stored widths are put back from the local copies.
    m_nameWidth = nameWidth;
    m_commentWidth = commentWidth;
    std::vector<QIcon> icons;
    LoadStandardLibIcons(icons);
    // The fixed image numbers that ImageOf returns are positions in the image list, so the
    // standard icons have to go in first and in this order, before any file's own icon.
    for (const QIcon& icon : icons)
        AddImage(icon);
    forEachView([this](QAbstractItemView& view) { RegisterDropTarget(*this, view.viewport()); });
}

int CWSGListCtrl::AddImage(const QIcon& icon) {
    return addImage(icon.pixmap(16, 16).toImage(), icon.pixmap(32, 32).toImage());
}

void CWSGListCtrl::SetGroup(CWSGroup* group) {
    // m_shown is needed beside the comparison: a group that was set before the window existed has
    // not been filled yet, and setting it again must show it.
    if (group == m_group && m_shown)
        return;
    m_currentFolder = nullptr;
    m_shown = false;
    m_group = group;
    if (isWindow())
        ShowFolder(std::nullopt, false);
}

void CWSGListCtrl::ClearItems() {
    // While this is set OnItemChanged does nothing. Otherwise a change reported during the
    // deletion could make it read a record that the loop has just released.
    m_filling = true;
    for (int row = 0; row < count(); ++row)
        if (CWSGItemData* record = Record(row))
            record->Release();
    deleteAllItems();
    m_rowOfFile.clear();
    m_filling = false;
}

int CWSGListCtrl::ImageOf(const CWSGItemData& record) {
    switch (record.kind) {
    case CWSGItemData::KindGroup:
        return CWSGTreeCtrl::ImageGroup;
    case CWSGItemData::KindLibrary: {
        CZRLibrary* library = record.library;
        // GetIconIndex gives 0 for a folder without an icon of its own, and then the library's
        // state picks the image. An own icon therefore wins even over the missing-folder image.
        if (const int icon = GetIconIndex(library->GetPath(), CWSGTreeCtrl::ImageFile))
            return icon;
        if (!(library->state & CZRLibrary::StateFolderExists))
            return CWSGTreeCtrl::ImageLibraryMissing;
        return WSGroup().IsLibraryUsing(library, false) ? CWSGTreeCtrl::ImageLibrary
                                                        : CWSGTreeCtrl::ImageLibraryUnused;
    }
    case CWSGItemData::KindDocument:
        return GetIconIndex(record.name, CWSGTreeCtrl::ImageFile);
    case CWSGItemData::KindWorkspace: {
        auto* workspace = dynamic_cast<CWorkSpace*>(record.group);
        if (!workspace)
            return CWSGTreeCtrl::ImageWorkspace;
        const bool active = WSGroup().GetActiveWorkSpace() == workspace;
        int image = active ? CWSGTreeCtrl::ImageActiveWorkspace : CWSGTreeCtrl::ImageWorkspace;
        try {
            if (Tessel().FindFile(workspace->GetFileName()))
                image = m_group && m_group->GetActiveWorkSpace() == workspace
                            ? CWSGTreeCtrl::ImageActivePdmWorkspace
                            : CWSGTreeCtrl::ImagePdmWorkspace;
        } catch (const ZRPDMExceptionProxy&) {
            // The image chosen so far serves.
        }
        return image;
    }
    case CWSGItemData::KindPicture:
        // The picture itself is read for large icons alone. The other styles use the common
        // picture image, so filling the list does not open the picture files.
        return style() == Style::LargeIcons ? GetFileImage(record.name, record.kind)
                                            : CWSGTreeCtrl::ImagePicture;
    case CWSGItemData::KindPictureDocument:
        return GetIconIndex(record.name, CWSGTreeCtrl::ImagePicture);
    default:
        return -1;
    }
}

void CWSGListCtrl::ShowFolder(std::optional<ui::TreeItem> folderArgument, bool keepSelection) {
    if (!m_tree || !isWindow())
        return;
    ClearItems();
    // The folders' icon files are listed again for each fill.
    m_iconFiles.clear();
    // Pictures still being made for the last folder are no longer wanted.
    if (m_thumbnails)
        m_thumbnails->Cancel();
    // The argument has three cases: std::nullopt means the folder saved last, a null item means
    // the top level, and a node means that node. A node that the tree no longer contains is
    // handled like std::nullopt, which covers folders removed by a command.
    ui::TreeItem folder = folderArgument && (!*folderArgument || m_tree->Contains(*folderArgument))
                              ? *folderArgument
                              : LoadSelectionPath();
    m_filling = true;
    // The rows are made first and go into the list at once; the selection follows.
    std::vector<ui::ListCtrl::NewItem> items;
    std::vector<ui::TreeItem> nodes; // the node of each row; null for the up entry
    if (folder) {
        m_tree->expand(folder, true);
        if (CWSGItemData* own = m_tree->Record(folder)) {
            // The up entry needs a copy because its kind changes, and the tree's own record must
            // keep its kind. The copy brings its own reference for the row, so there is no AddRef,
            // and it keeps treeItem, from which OpenFolderEntry finds the parent.
            CWSGItemData* up = own->Copy();
            up->kind = CWSGItemData::KindParentLink;
            items.push_back({{platform::LoadText(kStrUpEntry)}, ImageUp, up});
            nodes.push_back(nullptr);
        }
    }
    for (ui::TreeItem child : m_tree->children(folder)) {
        CWSGItemData* record = m_tree->Record(child);
        if (!record || record->kind == CWSGItemData::KindPlaceholder)
            continue;
        ui::ListCtrl::NewItem item{
            {m_tree->itemText(child)}, ImageOf(*record), record, !m_tree->isItemEnabled(child)};
        const bool commented =
            record->kind == CWSGItemData::KindGroup || record->kind == CWSGItemData::KindWorkspace;
        if (commented && record->group)
            item.texts.push_back(record->group->GetComment());
        // This is the row's own reference, beside the one the tree holds; ClearItems gives it
        // back.
        record->AddRef();
        // The size before push_back is the row the file will get, since the list was emptied
        // first. With the up entry in row 0, a file that is the first child gets row 1.
        if (record->IsFile())
            m_rowOfFile[record->name] = int(items.size());
        items.push_back(std::move(item));
        nodes.push_back(child);
    }
    appendItems(std::move(items));
    if (keepSelection)
        for (int row = 0; row < int(nodes.size()); ++row) {
            if (!nodes[std::size_t(row)])
                continue;
            if (m_tree->isSelected(nodes[std::size_t(row)]))
                select(row, true);
            if (m_tree->caretItem() == nodes[std::size_t(row)])
                setFocusedRow(row);
        }
    m_filling = false;
    m_currentFolder = folder;
    m_shown = true;
    // A list with rows does not stay without a selection: when none was kept, the first row is
    // taken, which may be the up entry.
    if (selectedRows().empty() && count() > 0) {
        select(0, true);
        setFocusedRow(0);
    }
    SyncSelectionToTree();
    SendToSplitter(wsview::ListFilled, nullptr);
    // The path is stored after every fill, so a later call with std::nullopt finds this folder
    // again even when its nodes have been rebuilt.
    SaveSelectionPath(folder);
}

void CWSGListCtrl::SaveSelectionPath(ui::TreeItem folder) const {
    platform::WinApp* app = platform::WinApp::Current();
    if (!app || !m_tree)
        return;
    QStringList texts;
    for (ui::TreeItem node = folder; node; node = m_tree->parentItem(node))
        texts.prepend(m_tree->itemText(node));
    app->WriteProfileString(SelectionSection(), QStringLiteral("SelectList"), texts.join(u';'));
}

ui::TreeItem CWSGListCtrl::LoadSelectionPath() const {
    platform::WinApp* app = platform::WinApp::Current();
    if (!app || !m_tree)
        return nullptr;
    const QString stored = app->GetProfileString(SelectionSection(), QStringLiteral("SelectList"));
    ui::TreeItem node = nullptr;
    if (stored.isEmpty())
        return node;
    // The walk starts at the top level and stops at the first name it cannot find, returning the
    // deepest node reached: for "Main;Bolts;Metric" with Metric gone, that is Bolts.
    for (const QString& part : stored.split(u';')) {
        // Nodes are read when first opened: open each one on the way.
        if (node && !m_tree->isExpanded(node))
            m_tree->expand(node, true);
        ui::TreeItem found = nullptr;
        for (ui::TreeItem child : m_tree->children(node))
            if (m_tree->itemText(child) == part) {
                found = child;
                break;
            }
        if (!found)
            break;
        node = found;
    }
    return node;
}

bool CWSGListCtrl::SyncSelectionToTree() {
    if (!m_tree)
        return false;
    m_tree->ResetRange(nullptr);
    bool handled = false;
    for (int row : selectedRows()) {
        const CWSGItemData* record = Record(row);
        // The up entry's treeItem is the folder being shown, so selecting it would put the folder
        // itself among the items for the next command.
        if (!record || record->kind == CWSGItemData::KindParentLink || !m_tree->Contains(record->treeItem))
            continue;
        // The tree's selection is cleared when the first usable row turns up. If just the up entry
        // is selected, the tree keeps the selection it had and the result is false.
        if (!handled)
            m_tree->clearSelection();
        m_tree->EnsureVisibleAndSelect(record->treeItem);
        handled = true;
    }
    return handled;
}

bool CWSGListCtrl::HasIconFile(const QString& iconPath) {
    const QString folder = GetPathFolder(iconPath);
    auto found = m_iconFiles.constFind(folder);
    // A folder's icon files are listed once and then looked up by name, which spares a disk access
    // per document; ShowFolder empties this store.
    if (found == m_iconFiles.constEnd())
        found = m_iconFiles.insert(
            folder, IconFileNames(QDir(folder).entryInfoList({QStringLiteral("*.ico")}, QDir::Files)));
    return found->contains(GetPathFileName(iconPath));
}

int CWSGListCtrl::GetIconIndex(const QString& path, int defaultImage) {
    // A folder lists thousands: the file's time is read only to check a picture made before.
    const auto cached = m_icons.find(path);
    if (cached != m_icons.end() && cached->second.modified == Modified(path))
        return cached->second.image;
    auto remember = [&](int image) {
        m_icons[path] = CachedImage{image, Modified(path)};
        return image;
    };
    if (IsFolderPath(path)) {
        const QIcon small = LoadFolderIcon(path, 16), large = LoadFolderIcon(path, 32);
        // ImageOf reads this 0 as "no icon of its own" and goes on to the library's state.
        if (small.isNull() && large.isNull())
            return remember(0);
        const QIcon& s = small.isNull() ? large : small;
        const QIcon& l = large.isNull() ? small : large;
        return remember(addImage(s.pixmap(16, 16).toImage(), l.pixmap(32, 32).toImage()));
    }
    QIcon small = VekLoadDocIcon(path, 16), large = VekLoadDocIcon(path, 32);
    // An icon file beside the document comes next. The text after the last dot is replaced, so
    // "bolt.m8.xyz" looks for "bolt.m8.ico"; the test for a dot keeps names without an extension
    // out.
    if (small.isNull() && large.isNull() && path.contains(u'.')) {
        const QString icon = path.left(path.lastIndexOf(u'.')) + QStringLiteral(".ico");
        if (HasIconFile(icon))
            small = large = QIcon(icon);
    }
    if (small.isNull() && large.isNull()) {
        // The page is drawn off the window's thread (which reads regular files only); the default
        // stands in meanwhile and is replaced when the picture comes.
        // Not remembered: a request a later folder cancels is made again when the file shows again.
        if (m_thumbnails) {
            m_thumbnails->Request(path);
            return defaultImage;
        }
        return remember(defaultImage);
    }
    const QIcon& s = small.isNull() ? large : small;
    const QIcon& l = large.isNull() ? small : large;
    return remember(addImage(s.pixmap(16, 16).toImage(), l.pixmap(32, 32).toImage()));
}

int CWSGListCtrl::GetFileImage(const QString& path, int kind) {
    switch (kind) {
    case CWSGItemData::KindDocument:
        return GetIconIndex(path, CWSGTreeCtrl::ImageFile);
    case CWSGItemData::KindPicture: {
        // Read once while the file is unchanged; a picture that does not load keeps the default.
        const QDateTime modified = Modified(path);
        if (const auto cached = m_icons.find(path);
            cached != m_icons.end() && cached->second.modified == modified)
            return cached->second.image;
        // This answer is not remembered, so the picture is tried again at the next fill.
        if (!QFileInfo(path).isFile())
            return CWSGTreeCtrl::ImagePicture;
        if (GetPathFileExtension(path).compare(QStringLiteral("grb"), Qt::CaseInsensitive) == 0)
            return GetIconIndex(path, CWSGTreeCtrl::ImagePicture);
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        // The size is asked for before the pixels are decoded. The limit is 67,108,864 pixels:
        // 8192 by 8192 is still read, 10000 by 8000 is not. The product is taken in 64 bits
        // because large sides would overflow an int. An unknown size goes on to the read.
        if (size.isValid() && size.width() * qint64(size.height()) > 64LL * 1024 * 1024)
            return CWSGTreeCtrl::ImagePicture; // a picture too large to read for a thumbnail
        const QImage image = reader.read();
        if (image.isNull()) {
            // The failure is remembered with the file's time, so a broken picture is not decoded
            // again until the file changes.
            m_icons[path] = CachedImage{CWSGTreeCtrl::ImagePicture, modified};
            return CWSGTreeCtrl::ImagePicture;
        }
        const int index = addImage(Scaled(image, 16), Scaled(image, 32));
        m_icons[path] = CachedImage{index, modified};
        return index;
    }
    case CWSGItemData::KindPictureDocument:
        return CWSGTreeCtrl::ImagePicture;
    default:
        return -1;
    }
}

void CWSGListCtrl::ApplyThumbnails(const std::vector<ThumbnailQueue::Answer>& answers) {
    std::vector<std::pair<int, int>> rowImages;
    for (const ThumbnailQueue::Answer& answer : answers) {
        // A file that gave no picture keeps its default and is not remembered, so a later fill
        // asks for it again.
        if (answer.image.isNull())
            continue;
        const int index = addImage(Scaled(answer.image, 16), Scaled(answer.image, 32));
        m_icons[answer.path] = CachedImage{index, answer.modified};
        // The row is looked up by path now, not kept with the request, because the list may have
        // been filled anew since. A picture without a row still stays in the cache.
        if (const auto row = m_rowOfFile.constFind(answer.path); row != m_rowOfFile.constEnd())
            rowImages.emplace_back(row.value(), index);
    }
    setItemImages(rowImages);
}

bool CWSGListCtrl::ThumbnailsPending() const {
    return m_thumbnails && m_thumbnails->HasPending();
}

// Commands and input.

void CWSGListCtrl::RegisterCommands() {
    ui::MessageMap& map = messageMap();
    map.onCommand(wscmd::Rename, [this](unsigned) { StartRename(); });
    map.onUpdate(wscmd::Rename, [this](ui::CommandUpdate& update) {
        const int row = focusedRow();
        const CWSGItemData* record = row >= 0 && isSelected(row) ? Record(row) : nullptr;
        update.enable(record && (record->kind == CWSGItemData::KindGroup ||
                                 record->kind == CWSGItemData::KindLibrary || record->IsFile()));
    });
    map.onCommand(wscmd::FirstInstalled, wscmd::LastInstalled, [this](unsigned id) {
        if (ui::Window* main = ui::mainWindow())
            main->send(ui::msg::Command, id, 0);
        // A null item is not std::nullopt: it takes the list to the top level, whatever folder was
        // shown before.
        ShowFolder(nullptr, true);
    });
}

bool CWSGListCtrl::OnCmdMsg(unsigned id, int code, ui::CommandUpdate* update, ui::HandlerQuery* query) {
    if (m_tree &&
        std::find(std::begin(kTreeCommands), std::end(kTreeCommands), id) != std::end(kTreeCommands)) {
        m_tree->ResetRange(nullptr);
        bool added = false;
        const int mark = focusedRow();
        for (int row : selectedRows()) {
            const CWSGItemData* record = Record(row);
            if (!record || record->kind == CWSGItemData::KindParentLink ||
                !m_tree->Contains(record->treeItem))
                continue;
            if (!added)
                m_tree->clearSelection();
            m_tree->select(record->treeItem, true);
            if (row == mark)
                m_tree->setCaretItem(record->treeItem);
            added = true;
        }
        if (added) {
            if (!m_tree->OnCmdMsg(id, code, update, query))
                return false;
            // With update or query set, the call merely asks for a state or a handler, and
            // rebuilding the list for that would be wasted. After a real command the nodes may
            // have changed, so the folder is filled again and the tree's selection is copied back.
            if (!update && !query)
                ShowFolder(m_currentFolder, true);
            return true;
        }
    }
    // The tree's states for the open and insert commands: it holds the list's selection. What the
    // tree leaves goes on to the container and the splitter.
    if (m_tree && update && IsTreeUpdated(id) && m_tree->OnCmdMsg(id, code, update, query))
        return true;
    return ListCtrl::OnCmdMsg(id, code, update, query);
}

bool CWSGListCtrl::OpenFolderEntry(int row, bool byDoubleClick) {
    CWSGItemData* record = Record(row);
    if (!record || !m_tree)
        return false;
    ui::TreeItem target = nullptr;
    switch (record->kind) {
    case CWSGItemData::KindParentLink:
        // The up entry points at the folder shown, so its parent is the target; at a top node that
        // is null, which shows the top level.
        target = m_tree->parentItem(record->treeItem);
        break;
    case CWSGItemData::KindGroup:
    case CWSGItemData::KindWorkspace:
        target = record->treeItem;
        break;
    case CWSGItemData::KindLibrary:
        // The library is filled before it is shown, so that its files are there to list. With a
        // missing folder a double click ends here, while the Return key goes on and shows the node
        // as it is.
        if (record->library && (record->library->state & CZRLibrary::StateFolderExists))
            m_tree->FillLibrary(record->library, record->treeItem, true, false, false);
        else if (byDoubleClick)
            return true; // a missing folder does not open
        target = record->treeItem;
        break;
    default:
        return false;
    }
    if (target && !m_tree->Contains(target))
        return true;
    // ShowFolder releases the rows' records, and an up entry's record is held by its row alone.
    // After this call record must not be used, which is why target was copied out before.
    ShowFolder(target, false);
    if (byDoubleClick) {
        if (target)
            m_tree->setCaretItem(target);
        // The row is limited to the new list: row 7 in a list of 3 rows becomes 2.
        setFocusedRow(std::min(row, count() - 1));
    }
    return true;
}

bool CWSGListCtrl::OnDoubleClick(int row, const QPoint&) {
    const CWSGItemData* record = row >= 0 ? Record(row) : nullptr;
    if (!record)
        return false;
    if (record->IsFile()) {
        static constexpr unsigned kByAction[] = {wscmd::Insert, wscmd::Open, wscmd::InsertSecond};
        const int action = m_options ? m_options->defaultAction : CWSViewParam::ActionOpen;
        // defaultAction is the index into kByAction, so 0 inserts, 1 opens and 2 sends the second
        // insert command. Any other value sends nothing, but the double click still counts as
        // handled.
        if (action >= 0 && action < 3) {
            SyncSelectionToTree();
            SendCommandToContainer(kByAction[action]);
        }
        return true;
    }
    OpenFolderEntry(row, true);
    return true;
}

bool CWSGListCtrl::OnKeyDown(int key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_F2) {
        StartRename();
        return true;
    }
    return false;
}

bool CWSGListCtrl::PreTranslateMessage(const ui::Message& m) {
    if (m.id == ui::msg::KeyDown && (m.wParam == ui::key::Return)) {
        const int row = focusedRow();
        // The result is ignored and the key goes on to the base class in either case. For a file
        // OpenFolderEntry does nothing.
        if (row >= 0 && isSelected(row))
            OpenFolderEntry(row, false);
    }
    return ListCtrl::PreTranslateMessage(m);
}

void CWSGListCtrl::OnContextMenu(int row, const QPoint& screenPoint, bool fromKeyboard) {
    QPoint at = screenPoint;
    // A menu called by key has no useful pointer position, so it opens at the centre of the
    // focused row. If that row is not selected, the menu is the one for no item, at the point
    // given.
    if (fromKeyboard) {
        row = focusedRow() >= 0 && isSelected(focusedRow()) ? focusedRow() : -1;
        if (row >= 0)
            at = view()->viewport()->mapToGlobal(itemRect(row).center());
    }
    const CWSGItemData* record = row >= 0 ? Record(row) : nullptr;
    if (record && record->kind != CWSGItemData::KindParentLink)
        setFocusedRow(row);
    std::optional<ui::MenuTemplate> popup = BrowserPopup(record, m_group);
    if (!popup)
        return;
    SyncSelectionToTree();
    ui::Window* container = parent();
    if (const unsigned chosen = TrackBrowserPopup(*popup, at, container ? container : this))
        SendCommandToContainer(chosen);
}

void CWSGListCtrl::SendCommandToContainer(unsigned id) {
    if (ui::Window* container = parent())
        container->send(ui::msg::Command, id, handle());
}

void CWSGListCtrl::SendToSplitter(unsigned code, const void*) {
    ui::Window* container = parent();
    ui::Window* splitter = container ? container->parent() : nullptr;
    if (!splitter || !g_wmWSViewCmd)
        return;
    // A selection change carries the tree node of the focused row, and nothing is sent when that
    // node is not in the tree. The other codes go out without a value.
    if (code == wsview::SelectionChanged) {
        const int row = focusedRow();
        const CWSGItemData* record = row >= 0 ? Record(row) : nullptr;
        if (record && m_tree && m_tree->Contains(record->treeItem))
            splitter->send(g_wmWSViewCmd, code, 0, std::any(record->treeItem));
        return;
    }
    splitter->send(g_wmWSViewCmd, code, 0);
}

void CWSGListCtrl::OnItemChanged(int row) {
    // Changes made while the list is being filled are ignored. Of several rows that change
    // together, just the one that is both focused and selected is reported.
    if (m_filling || row != focusedRow() || !isSelected(row))
        return;
    const CWSGItemData* record = Record(row);
    if (!record || record->kind == CWSGItemData::KindParentLink)
        return;
    SyncSelectionToTree();
    SendToSplitter(wsview::SelectionChanged, nullptr);
}

void CWSGListCtrl::OnColumnResized(int column, int width) {
    if (column != 0 && column != 1)
        return;
    (column == 0 ? m_nameWidth : m_commentWidth) = width;
    if (platform::WinApp* app = platform::WinApp::Current())
        app->WriteProfileInt(ListSection(), column == 0 ? kNameWidthKey : kCommentWidthKey, width);
}

void CWSGListCtrl::StartRename() {
    const int row = focusedRow();
    if (row < 0 || !isSelected(row))
        return;
    // The flag goes up before editLabel because OnBeginLabelEdit lets an edit start on it alone.
    // If no editor opens it is taken back, or a later edit from elsewhere would be let through.
    m_renaming = true;
    for (int other : selectedRows())
        if (other != row)
            select(other, false);
    editLabel(row);
    if (!isEditingLabel())
        m_renaming = false;
}

bool CWSGListCtrl::OnBeginLabelEdit(int) {
    return m_renaming;
}

void CWSGListCtrl::OnEndLabelEdit(int row, const QString& text) {
    // This comes before the checks, so a refused or empty text also ends the rename.
    m_renaming = false;
    CWSGItemData* record = row >= 0 ? Record(row) : nullptr;
    if (!record || text.isEmpty() || !m_tree || !m_tree->Contains(record->treeItem))
        return;
    // Separators never make a file name here; the tree refuses them and the rest of its checks.
    if (record->IsFile() && (text.contains(u'/') || text.contains(u'\\')))
        return;
    if (!m_tree->ApplyRename(record->treeItem, text))
        return;
    // The tree may have rebuilt the nodes the list shows: show the folder again by its path.
    ShowFolder(std::nullopt, true);
}
