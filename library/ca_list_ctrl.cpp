/*
 * Fills a clipart browser's list with the folders, drawings and pictures of a folder and gives
 * each file a thumbnail without holding up the window. FillFolder reads the folder, sorts the
 * entries and inserts them; a file whose thumbnail is not cached gets a standard image and is
 * requested from a ThumbnailQueue. MakeClipartThumbnail makes the picture for the queue, and
 * ApplyThumbnails later puts the answers into the rows. The view's image list and style are shared
 * state: BuildImageList must run before Create for the list to start with its standard images, and
 * IndexRows must follow insertions so that answers can find their rows.
 */
#include "library/ca_list_ctrl.h"

#include "kernel_api/documents/lib_icons.h"
#include "kernel_api/drawing/drawing_image.h"
#include "kernel_api/drawing/grb_file.h"
#include "kernel_api/global_container.h"
#include "kernel_api/messages.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/path_names.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/clipart_view.h"
#include "library/document_properties.h"
#include "library/library_ids.h"
#include "library/library_items.h"
#include "platform/ui/command_update.h"
#include "platform/ui/registered_messages.h"
#include "platform/ui/resource_icons.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <array>

namespace {

namespace icon {
inline constexpr unsigned NoBitmap = 219, Drawing = 1000, DrawingEdA = 999, BadPicture = 189,
                          SubFolder = 4302, Up = 4306, EmptyPane = 4151;
}
inline constexpr unsigned kReportColumnTitle = 567;
inline constexpr unsigned kDeleteCommand = 1131;
// Rendered pictures are drawn on this colour, which the image list then takes as transparent.
constexpr QRgb kTransparent = qRgb(1, 11, 111);

// The style number, its menu command, the list's view type and whether selection is drawn as a
// border. Styles 0 and 5 differ only in command and thumbnail size, 64 against 128 in
// GetThumbnailSize. The Find functions return pointers into this table, so they stay valid for the
// whole run.
constexpr std::array<ClipartStyle, 6> kStyles{{
    {0, 2141, ui::ListCtrl::Style::LargeIcons, true},
    {1, 2142, ui::ListCtrl::Style::LargeIcons, false},
    {2, 2143, ui::ListCtrl::Style::SmallIcons, false},
    {3, 2144, ui::ListCtrl::Style::List, false},
    {4, 2145, ui::ListCtrl::Style::Details, false},
    {5, 2139, ui::ListCtrl::Style::LargeIcons, true},
}};

int Sign(int value) {
    return (value > 0) - (value < 0);
}

QString NameWithoutExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

// The browser's name order, with equal names equal both ways.
int CompareNames(const QString& a, const QString& b) {
    // CompareItemNames may answer "less" in both directions for names it holds equal. Such a pair
    // must count as 0 here, or the sort in FillFolder would have no consistent order to work with.
    const int ab = CompareItemNames(a, b);
    return ab < 0 && CompareItemNames(b, a) < 0 ? 0 : Sign(ab);
}

unsigned DrawingIconId() {
    OstrelServerAppProxy* application = GlobalContainer::Instance().Application();
    return application && application->GetDocTemplateId() == icon::DrawingEdA ? icon::DrawingEdA
                                                                              : icon::Drawing;
}

// The image at n x n on the transparent colour, which then becomes transparent. Premultiplied,
// the format pictures are shown in, so the window's thread never converts it.
QImage OnTransparentSquare(const QImage& image, int n) {
    // The picture keeps its proportions and is centred: at n = 64 a 200 x 100 image is scaled to
    // 64 x 32 and drawn at (0, 16), leaving a strip of 16 rows of the fill colour above and below.
    QImage square(n, n, QImage::Format_ARGB32_Premultiplied);
    square.fill(kTransparent);
    QPainter painter(&square);
    const QImage scaled = image.scaled(n, n, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.drawImage((n - scaled.width()) / 2, (n - scaled.height()) / 2, scaled);
    // Painting has to be finished before the pixel rows are changed directly.
    painter.end();
    // Only opaque pixels of exactly the fill colour are cleared, so a pixel of the picture itself
    // that has this colour turns transparent too. Zero is the fully transparent value in the
    // premultiplied format.
    for (int y = 0; y < n; ++y) {
        auto* line = reinterpret_cast<QRgb*>(square.scanLine(y));
        for (int x = 0; x < n; ++x)
            if ((line[x] | 0xff000000u) == kTransparent && qAlpha(line[x]) == 255)
                line[x] = 0;
    }
    return square;
}

// The ".ico" beside the drawing, n x n; null when there is none.
QImage IconFileBeside(const QString& path, int n) {
    const qsizetype dot = path.lastIndexOf(u'.');
    // A last dot before the last slash belongs to a folder name: for "a.b/c" there is no extension
    // to replace, and cutting at the dot would look for "a.ico" outside the folder.
    if (dot < 0 || path.lastIndexOf(u'/') > dot)
        return {};
    const QString icon = path.left(dot) + QStringLiteral(".ico");
    if (!QFileInfo(icon).isFile())
        return {};
    // The pixmap can come back smaller than asked when the icon has no image of that size, so it
    // is stretched to n x n below.
    const QImage image = QIcon(icon).pixmap(n, n).toImage();
    return image.isNull() || image.size() == QSize(n, n)
               ? image
               : image.scaled(n, n, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The path is left empty in the answers made here; ApplyThumbnails needs it filled in to match an
// answer to its request.
ThumbnailQueue::Answer Picture(QImage image) {
    return {QString(), std::move(image)};
}
// An answer without a picture, naming one of the images at the head of the image list. A negative
// number means no image at all, and ApplyThumbnails then leaves the row as it is.
ThumbnailQueue::Answer Standard(int image) {
    return {QString(), QImage(), image};
}

// Tries the sources in order: the document's own icon, the ".ico" beside the file at sizes 32 and
// 16, the first page, then the ".ico" at the other sizes. So at 64 or 128 the page wins over the
// icon file, and at 16 or 32 the icon file wins over the page. The standard drawing image is the
// last resort.
ThumbnailQueue::Answer DrawingThumbnail(const QString& path, int n) {
    const QIcon own = VekLoadDocIcon(path, n);
    if (!own.isNull())
        return Picture(own.pixmap(n, n).toImage());
    if (n == 32 || n == 16)
        if (QImage icon = IconFileBeside(path, n); !icon.isNull())
            return Picture(std::move(icon));
    // The stored icon image is the drawing's first page; a drawing whose page holds nothing
    // renders no bitmap.
    const GrbReadResult read = readGrbFile(path);
    // Once a first page was read the answer is settled here: an empty or undrawable page gives the
    // "no bitmap" image and does not fall through to the icon file.
    if (read.content && !read.content->pages.empty()) {
        const DrawingPage& first = read.content->pages.front();
        if (first.elements.empty())
            return Standard(clipart_image::NoBitmap);
        // Drawn from what was read: the file may be gone by now.
        const QImage page = DrawPageImage(first, n);
        return page.isNull() ? Standard(clipart_image::NoBitmap) : Picture(OnTransparentSquare(page, n));
    }
    if (QImage icon = IconFileBeside(path, n); !icon.isNull())
        return Picture(std::move(icon));
    return Standard(clipart_image::Drawing);
}

// Goes by the type VekGetFileType reports, not by the kind taken from the extension, so a file
// listed as a picture may still be rendered as a drawing. Whatever yields no image gets the "bad
// picture" image.
ThumbnailQueue::Answer PictureThumbnail(const QString& path, int n) {
    switch (VekGetFileType(path)) {
    case FileTypeBitmap:
    case FileTypePicture:
        if (const QImage image = VekLoadPictureImage(path, n); !image.isNull())
            return Picture(OnTransparentSquare(image, n));
        return Standard(clipart_image::BadPicture);
    case FileTypeDrawing:
        if (const QImage page = VekLoadZRDocImage(path, n); !page.isNull())
            return Picture(OnTransparentSquare(page, n));
        return Standard(clipart_image::BadPicture);
    default: // metafiles and BMF images have no reader here
        return Standard(clipart_image::BadPicture);
    }
}

int StandardImageOf(int kind) {
    return kind == ClipartItem::Drawing ? clipart_image::Drawing : clipart_image::BadPicture;
}

// One listed file: its record and what the enumeration said of it.
struct ListedFile {
    ClipartItem item;
    QFileInfo info;
    // Worked out once per entry, so the sort does not take paths apart at each comparison. It is
    // initialised from item and therefore has to stay declared after it.
    ClipartOrderKey order = ClipartOrderKey(item);
};

// Inserts a drawing or picture with whatever image is at hand: the cached thumbnail, or the
// standard one while the real one is being made. Folders are refused with -1; FillFolder inserts
// those itself.
int InsertFile(CClipartView& view, int index, const ListedFile& file) {
    CCAListCtrl* list = view.listCtrl.get();
    if (!list || !list->widget())
        return 0;
    const int kind = file.item.kind;
    if (kind != ClipartItem::Drawing && kind != ClipartItem::Picture)
        return -1;
    const int image = list->ThumbnailImage(file.item.path, kind, file.info.size(), file.info.lastModified());
    return list->InsertClipartItem(index, ClipartItemLabel(file.item.path, view.showExtensions), image,
                                   file.item);
}

void SetWaitCursor(bool on) {
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

} // namespace

// Decides by extension alone and ignores case, so "A.GRB" is a drawing. Zero means the file is not
// listed.
int GetFileKind(const QString& path) {
    const QString extension = GetPathFileExtension(path).toLower();
    if (extension == QStringLiteral("grb"))
        return ClipartItem::Drawing;
    static const QStringList pictures{QStringLiteral("bmp"), QStringLiteral("bmf"), QStringLiteral("wmf"),
                                      QStringLiteral("emf")};
    return pictures.contains(extension) ? ClipartItem::Picture : 0;
}

// The style number is the index: 0 gives 64, 1 gives 32, 2 to 4 give 16 and 5 gives 128. An
// unknown style gives -1, which BuildImageList takes as failure.
int GetThumbnailSize(int style) {
    static constexpr std::array<int, 6> sizes{64, 32, 16, 16, 16, 128};
    return style >= 0 && style < int(sizes.size()) ? sizes[std::size_t(style)] : -1;
}

const ClipartStyle* FindClipartStyle(int style) {
    const auto it =
        std::find_if(kStyles.begin(), kStyles.end(), [&](const ClipartStyle& s) { return s.style == style; });
    return it == kStyles.end() ? nullptr : &*it;
}

const ClipartStyle* FindClipartStyleByCommand(unsigned command) {
    const auto it = std::find_if(kStyles.begin(), kStyles.end(),
                                 [&](const ClipartStyle& s) { return s.command == command; });
    return it == kStyles.end() ? nullptr : &*it;
}

// Folder entries keep their whole text as the name. A file is split, so "b.bmp" has the name "b"
// and the extension "bmp", which lets CompareItems group by extension first.
ClipartOrderKey::ClipartOrderKey(const ClipartItem& item) : kind(item.kind) {
    if (kind == ClipartItem::Up || kind == ClipartItem::SubFolder) {
        name = item.path;
        return;
    }
    extension = GetPathFileExtension(item.path);
    name = NameWithoutExtension(GetPathFileName(item.path));
}

// The order is the way up, then subfolders by case-sensitive name, then files by extension and
// name. For example "..", "Zoo", "b.bmp", "a.grb": "bmp" goes before "grb" although "a" precedes
// "b".
int CompareItems(const ClipartOrderKey& a, const ClipartOrderKey& b) {
    const bool upA = a.kind == ClipartItem::Up, upB = b.kind == ClipartItem::Up;
    // With the way up on side a only this is 0 - 1 = -1, which puts a first; with it on both sides
    // it is 0. The folder test below works the same way.
    if (upA || upB)
        return upB - upA;
    const bool folderA = a.kind == ClipartItem::SubFolder, folderB = b.kind == ClipartItem::SubFolder;
    if (folderA && folderB)
        return Sign(QString::compare(a.name, b.name, Qt::CaseSensitive));
    if (folderA || folderB)
        return folderB - folderA;
    // Most files share an extension; the same text collates equal in every locale.
    if (a.extension != b.extension)
        if (const int extensions = Sign(QString::localeAwareCompare(a.extension, b.extension)))
            return extensions;
    return CompareNames(a.name, b.name);
}

int CompareItems(const ClipartItem& a, const ClipartItem& b) {
    return CompareItems(ClipartOrderKey(a), ClipartOrderKey(b));
}

QString ClipartItemLabel(const QString& path, bool showExtensions) {
    const QString name = GetPathFileName(path);
    return showExtensions ? name : NameWithoutExtension(name);
}

// Called from the queue's worker, so it must touch neither the list nor the view; everything it
// needs comes in as arguments.
ThumbnailQueue::Answer MakeClipartThumbnail(const QString& path, int kind, int size) {
    // Pipes and devices would never end a read.
    if (!QFileInfo(path).isFile())
        return Standard(StandardImageOf(kind));
    switch (kind) {
    case ClipartItem::Drawing:
        return DrawingThumbnail(path, size);
    case ClipartItem::Picture:
        return PictureThumbnail(path, size);
    default:
        return Standard(-1);
    }
}

// The list.

CCAListCtrl::CCAListCtrl() {
    // The kernel's requests from the list are the view's.
    messageMap().onMessage(ui::registerMessage(QStringLiteral("WM_ZRCOMMAND")), [this](const ui::Message& m) {
        ui::Window* owner = parent();
        return owner ? owner->send(m.id, m.wParam, m.lParam, m.payload) : ui::LResult(0);
    });
}

CCAListCtrl::~CCAListCtrl() = default;

bool CCAListCtrl::Create(CClipartView& view) {
    const ClipartStyle* style = FindClipartStyle(view.style);
    if (!style || !create(&view, 0))
        return false;
    // Set only once the window exists. Several event handlers test m_view, since the list may have
    // none.
    m_view = &view;
    setStyle(style->viewType);
    insertColumn(0, QStringLiteral(" "), view.widget() ? view.widget()->width() : 100);
    UseImageList(view.imageList);
    return true;
}

// Switches the list to another set of standard images and another thumbnail size. Waiting requests
// and cached numbers go first, because they belong to the old size and to images that are about to
// be cleared.
void CCAListCtrl::UseImageList(const ClipartImageList& images) {
    CancelThumbnails();
    m_thumbnails.clear();
    clearImages();
    // The standard images go in first and in their given order, so that the clipart_image
    // constants are their numbers in the list. Thumbnails are appended after them.
    for (const QImage& image : images.standard)
        addImage(image, QImage());
    m_thumbnailSize = images.size;
    setLargeIconSize(std::max(images.size, 16));
    m_queue = std::make_unique<ThumbnailQueue>(
        widget(), images.size,
        [this](const std::vector<ThumbnailQueue::Answer>& answers) { ApplyThumbnails(answers); },
        [this](const QString& path, int size) {
            // The kind is the path's own, so the worker needs nothing of the list.
            return MakeClipartThumbnail(path, GetFileKind(path), size);
        });
}

// The row holds a bare pointer to the record while m_records owns it. The record lives on the
// heap, so the pointer stays good when the vector grows; if the insertion fails, the record is
// freed here. The path index is not updated, so IndexRows has to follow.
int CCAListCtrl::InsertClipartItem(int row, const QString& label, int image, ClipartItem item) {
    auto record = std::make_unique<ClipartItem>(std::move(item));
    const int inserted = insertItemAt(row, label, image, record.get());
    if (inserted < 0)
        return -1;
    m_records.push_back(std::move(record));
    return inserted;
}

const ClipartItem* CCAListCtrl::Item(int row) const {
    return static_cast<const ClipartItem*>(itemData(row));
}

void CCAListCtrl::DeleteClipartItem(int row) {
    const ClipartItem* record = Item(row);
    // The row goes before its record, so no row is left pointing at freed memory. The rows below
    // then move up by one, which is why the index is rebuilt.
    deleteItem(row);
    std::erase_if(m_records, [&](const std::unique_ptr<ClipartItem>& r) { return r.get() == record; });
    IndexRows();
}

// Cached thumbnails are kept, so listing the same unchanged files again at the same size needs no
// new rendering.
void CCAListCtrl::DeleteAllClipartItems() {
    deleteAllItems();
    m_records.clear();
    m_rowOfPath.clear();
}

int CCAListCtrl::ThumbnailImage(const QString& path, int kind, qint64 fileSize, const QDateTime& modified) {
    // File size and modification time are part of the key, so a file that was changed misses the
    // cache and is rendered anew.
    const ThumbnailKey key{path, fileSize, modified, m_thumbnailSize};
    if (const auto cached = m_thumbnails.constFind(key); cached != m_thumbnails.constEnd())
        return cached.value();
    // A path already waiting is not requested a second time, but its key is replaced, so the
    // coming answer is stored under the file's latest state.
    if (m_queue && (m_waiting.contains(path) || m_queue->Request(path)))
        m_waiting.insert(path, key);
    return StandardImageOf(kind);
}

// Forgetting the waiting paths matters as much as stopping the queue: ApplyThumbnails ignores an
// answer whose path is not waiting.
void CCAListCtrl::CancelThumbnails() {
    if (m_queue)
        m_queue->Cancel();
    m_waiting.clear();
}

bool CCAListCtrl::ThumbnailsPending() const {
    return m_queue && m_queue->HasPending();
}

void CCAListCtrl::IndexRows() {
    m_rowOfPath.clear();
    for (int row = 0; row < count(); ++row)
        if (const ClipartItem* record = Item(row))
            m_rowOfPath.insert(record->path, row);
}

void CCAListCtrl::ApplyThumbnails(const std::vector<ThumbnailQueue::Answer>& answers) {
    std::vector<std::pair<int, int>> shown;
    shown.reserve(answers.size());
    for (const ThumbnailQueue::Answer& answer : answers) {
        const auto waiting = m_waiting.constFind(answer.path);
        if (waiting == m_waiting.constEnd())
            continue;
        // Copied before the erase, which ends the life of the entry the iterator refers to.
        const ThumbnailKey key = waiting.value();
        m_waiting.erase(waiting);
        int image = answer.standardImage;
        if (!answer.image.isNull())
            image = addImage(answer.image, QImage());
        if (image < 0)
            continue;
        // Cached even when the file has no row any more, so a later listing can use it at once.
        m_thumbnails.insert(key, image);
        if (const auto row = m_rowOfPath.constFind(answer.path); row != m_rowOfPath.constEnd()) {
            const ClipartItem* record = Item(row.value());
            // The index may be older than the rows, so the record's own path is checked before the
            // row gets the image.
            if (record && record->path == answer.path)
                shown.emplace_back(row.value(), image);
        }
    }
    // The images are handed over in one call for the whole batch rather than row by row.
    setItemImages(shown);
}

int CCAListCtrl::FirstSelectedItem() const {
    for (int row = 0; row < count(); ++row)
        if (isSelected(row))
            return row;
    return -1;
}

bool CCAListCtrl::RunSelected() {
    const int row = FirstSelectedItem();
    if (row < 0)
        return false;
    if (const ClipartItem* record = Item(row))
        m_view->RunItem(record, m_view->Library(), m_view->defaultAction);
    return true;
}

bool CCAListCtrl::OnDoubleClick(int row, const QPoint&) {
    if (!m_view)
        return false;
    if (const ClipartItem* record = row >= 0 ? Item(row) : nullptr)
        m_view->RunItem(record, m_view->Library(), m_view->defaultAction);
    return true;
}

void CCAListCtrl::OnBeginDrag(int row, const QPoint& point) {
    if (m_view)
        m_view->BeginItemDrag(row, point);
}

void CCAListCtrl::OnContextMenu(int, const QPoint& screenPoint, bool) {
    // The view's menu, at the point the event carries.
    if (m_view)
        m_view->ShowContextMenu(screenPoint);
}

bool CCAListCtrl::OnKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    if (!m_view)
        return false;
    if (key == Qt::Key_Delete) {
        m_view->send(ui::msg::Command, kDeleteCommand);
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // Alt is tested before Shift, so Alt+Shift+Enter shows the properties as well. Enter with
    // Shift alone is left unhandled, and plain Enter runs the first selected item.
    if (modifiers & Qt::AltModifier) {
        const int row = FirstSelectedItem();
        const ClipartItem* record = row >= 0 ? Item(row) : nullptr;
        if (!record) {
            QApplication::beep();
            return true;
        }
        ShowDocumentProperties(record->path, this);
        m_view->setFocus();
        return true;
    }
    if (modifiers & Qt::ShiftModifier)
        return false;
    return RunSelected();
}

void CCAListCtrl::OnItemChanged(int row) {
    if (m_view)
        m_view->OnListItemChanged(row);
}

// Building, listing and styles.

bool BuildImageList(CClipartView& view, int style) {
    view.style = style;
    const int n = GetThumbnailSize(style);
    if (n <= 0)
        return false;
    const std::array<unsigned, clipart_image::StandardCount> ids{icon::NoBitmap, DrawingIconId(),
                                                                 icon::BadPicture, icon::SubFolder, icon::Up};
    // Collected aside and moved into the view only when all icons were loaded, so a missing icon
    // leaves the view's previous image list whole. The ids above must keep the order of the
    // clipart_image constants.
    ClipartImageList images{n, {}};
    for (unsigned id : ids) {
        const QIcon loaded = LoadResourceIcon(id);
        if (loaded.isNull())
            return false;
        images.standard.push_back(
            loaded.pixmap(n, n).toImage().scaled(n, n, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    view.imageList = std::move(images);
    // Before the list has a window the images just wait in the view, and Create picks them up from
    // there.
    if (view.listCtrl && view.listCtrl->widget())
        view.listCtrl->UseImageList(view.imageList);
    return true;
}

// Inserts a single file outside a folder listing. Its finished thumbnail reaches the row only
// after IndexRows has been called.
int AddFileItem(CClipartView& view, int index, const QString& path, int kind) {
    return InsertFile(view, index, ListedFile{{path, kind}, QFileInfo(path)});
}

// Appends the folder's entries to what the list already holds; it does not empty the list first.
// An empty folder name only shows the empty-pane icon, and an unreadable or relative one lists
// nothing.
void FillFolder(CClipartView& view, const QString& folder) {
    if (view.mode != CClipartView::ModeLibrary)
        return;
    if (folder.isEmpty()) {
        SetWindowPaneIcon(&view, LoadResourceIcon(icon::EmptyPane));
        return;
    }
    CCAListCtrl* list = view.listCtrl.get();
    // Override cursors are stacked, so each path from here on must reach the matching call at the
    // end; an early return in between would leave the wait cursor on.
    SetWaitCursor(true);
    if (view.Library() == nullptr)
        view.SetFolderPath(folder);
    // Thumbnails still waiting from an earlier listing are dropped so that the new entries do not
    // queue behind them.
    if (list)
        list->CancelThumbnails();
    // A relative folder would be read against the current directory, which is nobody's library.
    const QDir dir(folder);
    const bool readable = !QDir::isRelativePath(folder) && dir.exists();
    std::vector<ListedFile> entries;
    if (readable && view.showFolders) {
        view.notFilling = 0;
        // At the root of a library the ".." entry is left out, so the list offers no way above the
        // library.
        const bool libraryRoot = view.Library() && view.SubFolder().isEmpty();
        for (const QFileInfo& info :
             dir.entryInfoList(QDir::Dirs | QDir::NoDot | QDir::Hidden, QDir::NoSort)) {
            const QString name = info.fileName();
            if (name == QStringLiteral(".."))
                libraryRoot ? void() : entries.push_back({{name, ClipartItem::Up}, info});
            else
                entries.push_back({{name, ClipartItem::SubFolder}, info});
        }
        view.notFilling = 1;
    }
    if (readable) {
        view.notFilling = 0;
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::NoSort))
            if (const int kind = GetFileKind(info.fileName()))
                entries.push_back({{info.filePath(), kind}, info});
        view.notFilling = 1;
    }
    // Inserted in the list's order, which is the order a sort after the listing would give.
    std::stable_sort(entries.begin(), entries.end(), [](const ListedFile& a, const ListedFile& b) {
        return CompareItems(a.order, b.order) < 0;
    });
    if (list && list->widget()) {
        view.notFilling = 0;
        int counter = list->count();
        for (const ListedFile& entry : entries) {
            const int kind = entry.item.kind;
            if (kind == ClipartItem::Up || kind == ClipartItem::SubFolder)
                list->InsertClipartItem(
                    counter, entry.item.path,
                    kind == ClipartItem::Up ? clipart_image::Up : clipart_image::SubFolder, entry.item);
            else
                InsertFile(view, counter, entry);
            ++counter;
        }
        // Done once after all insertions, since each call walks the whole list.
        list->IndexRows();
        view.notFilling = 1;
    }
    view.UpdatePaneIcon();
    SetWaitCursor(false);
}

namespace {

void ArrangeAndRefresh(CClipartView& view, const ClipartStyle& style) {
    CCAListCtrl* list = view.listCtrl.get();
    if (!list)
        return;
    list->setStyle(style.viewType);
    // Border select: a selected thumbnail is framed, not covered.
    if (QAbstractItemView* shown = list->view(); shown && style.viewType == ui::ListCtrl::Style::LargeIcons)
        shown->setStyleSheet(style.borderSelect
                                 ? QStringLiteral("QListView::item:selected { border: 2px solid "
                                                  "palette(highlight); background: transparent; "
                                                  "color: palette(text); }")
                                 : QString());
    view.Refresh();
}

} // namespace

// Changes the style and rebuilds the images only where needed. Going from 3 to 4 stays at 16 and
// keeps the image list with its cached thumbnails; going from 0 to 3 drops from 64 to 16 and
// rebuilds. Styles 0, 1 and 5 return early when already current, while 2, 3 and 4 are applied
// again.
void SetListStyle(CClipartView& view, int style) {
    const ClipartStyle* target = FindClipartStyle(style);
    if (!target)
        return;
    const int current = view.style;
    const bool smallNow = GetThumbnailSize(current) == 16;
    switch (style) {
    case 0:
    case 5:
        if (current == style)
            return;
        // From style 2 the large styles are reached by way of style 1, with a full switch and
        // refresh in between.
        if (current == 2)
            SetListStyle(view, 1);
        break;
    case 1:
        if (current == 1)
            return;
        break;
    default:
        break;
    }
    if (style == 0 || style == 1 || style == 5 || !smallNow)
        BuildImageList(view, style);
    // Needed for moves among the 16-pixel styles, where BuildImageList, which also sets the style,
    // was not called.
    view.style = style;
    if (style == 4 && view.listCtrl) {
        CCAListCtrl& list = *view.listCtrl;
        list.setColumnTitle(0, ZRGetMessage(kReportColumnTitle));
        const QFont font = list.widget() ? list.widget()->font() : QFont();
        list.setColumnWidth(0, QFontMetrics(font).horizontalAdvance(QStringLiteral("AAAAAAAAAAAAAAAA")));
    }
    ArrangeAndRefresh(view, *target);
}

void RegisterListStyleCommands(CClipartView& view) {
    for (const ClipartStyle& style : kStyles) {
        // Copied so that each handler carries its own number; the update handler compares it with
        // the view's current style, which marks one command of the group.
        const int number = style.style;
        view.messageMap().onCommand(style.command, [&view, number](unsigned) { SetListStyle(view, number); });
        view.messageMap().onUpdate(style.command, [&view, number](ui::CommandUpdate& update) {
            update.enable();
            update.setRadio(view.style == number);
        });
    }
}
