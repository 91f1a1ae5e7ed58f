#pragma once
// The thumbnail list of a clip-art view: the drawings and pictures of one folder (with its
// sub-folders and an up item when asked), in six styles, sorted, each with a thumbnail made off
// the window's thread.

#include "library/thumbnail_queue.h"
#include "platform/ui/list_ctrl.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class CClipartView;

// The record behind every list item.
struct ClipartItem {
    enum Kind : int { Up = 1, SubFolder = 4, Drawing = 5, Picture = 8 };
    QString path; // a file's full path; a sub-folder's bare name; ".." for the up item
    int kind = 0;
};

// 5 for ".grb", 8 for ".bmp", ".bmf", ".wmf" and ".emf" (ignoring case), 0 for files not listed.
int GetFileKind(const QString& path);
// The side of a style's square thumbnails; -1 for no style.
int GetThumbnailSize(int style);

// One of the six styles.
struct ClipartStyle {
    int style;
    unsigned command;
    ui::ListCtrl::Style viewType;
    bool borderSelect; // the extended list style the style sets
};
// The style of that number or command; null for none.
const ClipartStyle* FindClipartStyle(int style);
const ClipartStyle* FindClipartStyleByCommand(unsigned command);

// The list's order: negative when a goes first, positive when b does, 0 for equals.
int CompareItems(const ClipartItem& a, const ClipartItem& b);
// What the order compares of an item, taken from its path once, for sorting many.
struct ClipartOrderKey {
    explicit ClipartOrderKey(const ClipartItem& item);
    int kind;
    QString extension; // files only
    QString name;      // a file's without its extension, a folder's path
};
int CompareItems(const ClipartOrderKey& a, const ClipartOrderKey& b);
// A file's label: its name, without the last extension unless extensions are shown.
QString ClipartItemLabel(const QString& path, bool showExtensions);

// The standard images that stand first in every image list.
namespace clipart_image {
inline constexpr int NoBitmap = 0, Drawing = 1, BadPicture = 2, SubFolder = 3, Up = 4, StandardCount = 5;
}
// What a file gives as its thumbnail at that side: a picture, or the standard image to show
// instead. Reads the file; runs on any thread.
ThumbnailQueue::Answer MakeClipartThumbnail(const QString& path, int kind, int size);

// The view's image list: its thumbnails' side and the five standard images.
struct ClipartImageList {
    int size = 0;
    std::vector<QImage> standard;
};

class CCAListCtrl : public ui::ListCtrl {
public:
    CCAListCtrl();
    ~CCAListCtrl() override;

    // The list in the view's client area with control id 0, styled by the view's style and
    // holding the view's image list.
    bool Create(CClipartView& view);
    CClipartView* View() const { return m_view; }
    // Empties the image list and fills it with these standard images; thumbnails are made again.
    void UseImageList(const ClipartImageList& images);

    // Inserted at the row with its image; the list owns the record. Returns the row or -1.
    int InsertClipartItem(int row, const QString& label, int image, ClipartItem item);
    const ClipartItem* Item(int row) const;
    void DeleteClipartItem(int row);
    void DeleteAllClipartItems();

    // The file's thumbnail: from the cache when it is made already for the file as it is now,
    // else its standard image now and the thumbnail when the worker has made it.
    int ThumbnailImage(const QString& path, int kind, qint64 fileSize, const QDateTime& modified);
    // Forgets the thumbnails asked for and not come yet; their answers are dropped.
    void CancelThumbnails();
    bool ThumbnailsPending() const;
    // Rows are found by path again (after a listing changed them).
    void IndexRows();

protected:
    bool OnDoubleClick(int row, const QPoint& point) override;
    bool OnKeyDown(int key, Qt::KeyboardModifiers modifiers) override;
    void OnItemChanged(int row) override;
    void OnBeginDrag(int row, const QPoint& point) override;
    void OnContextMenu(int row, const QPoint& screenPoint, bool fromKeyboard) override;

private:
    struct ThumbnailKey {
        QString path;
        qint64 fileSize;
        QDateTime modified;
        int size;
        bool operator==(const ThumbnailKey&) const = default;
    };
    // Without the time: hashing a local time converts it, a time-zone look-up at every call.
    friend size_t qHash(const ThumbnailKey& key, size_t seed) {
        return qHashMulti(seed, key.path, key.fileSize, key.size);
    }
    void ApplyThumbnails(const std::vector<ThumbnailQueue::Answer>& answers);
    int FirstSelectedItem() const;
    bool RunSelected();

    CClipartView* m_view = nullptr;
    int m_thumbnailSize = 0;
    std::vector<std::unique_ptr<ClipartItem>> m_records;
    // Each thumbnail enters the image list once: its index while the file stays as it was.
    QHash<ThumbnailKey, int> m_thumbnails;
    QHash<QString, ThumbnailKey> m_waiting;
    QHash<QString, int> m_rowOfPath;
    std::unique_ptr<ThumbnailQueue> m_queue;
};

// Sets the view's style and builds its image list anew; false when a standard image is missing.
bool BuildImageList(CClipartView& view, int style);
// Lists the folder into the view's list (mode 0 only); a folder that cannot be read lists nothing.
void FillFolder(CClipartView& view, const QString& folder);
// Inserts one file with its thumbnail at the index: the item's row, -1 when nothing was
// inserted, 0 when the view has no list.
int AddFileItem(CClipartView& view, int index, const QString& path, int kind);
// Changes the view to the style (commands 2139, 2141-2145) as the style table says.
void SetListStyle(CClipartView& view, int style);
// The view's commands of the six styles, with the radio mark on the current one.
void RegisterListStyleCommands(CClipartView& view);
