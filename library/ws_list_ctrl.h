#pragma once
// The library browser's content list: the children of one tree node (its current folder) in the
// tree's order, with an entry one level up, icons and thumbnails, a comment column, in-place
// renames and the tree's commands on its selection. It reads the workspace model only through
// the tree's nodes and records.

#include "library/thumbnail_queue.h"
#include "library/ws_item_data.h"
#include "platform/ui/drag_drop.h"
#include "platform/ui/list_ctrl.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <map>
#include <memory>

class CWSGroup;
class CWSGTreeCtrl;
class CWSViewParam;

class CWSGListCtrl : public ui::ListCtrl, public CWSGDragDropInterface {
public:
    enum Image : int { ImageUp = 7 };

    CWSGListCtrl();
    ~CWSGListCtrl() override;

    bool Create(ui::Window* parent, unsigned controlId);
    // After the window exists: columns and widths from the profile, the image lists.
    void InitControl();
    void SetTree(CWSGTreeCtrl* tree) { m_tree = tree; }
    void SetViewParam(CWSViewParam* options) { m_options = options; }
    void SetGroup(CWSGroup* group);

    // Shows the node's children (null: the root; none: the stored folder).
    void ShowFolder(std::optional<ui::TreeItem> folder, bool keepSelection);
    ui::TreeItem CurrentFolder() const { return m_currentFolder; }
    bool HasFolder() const { return m_shown; }
    void ClearItems();

    void SaveSelectionPath(ui::TreeItem folder) const;
    ui::TreeItem LoadSelectionPath() const;
    void ResaveSelectionPath() const { SaveSelectionPath(LoadSelectionPath()); }

    // The tree's selection becomes the list's.
    bool SyncSelectionToTree();
    int GetIconIndex(const QString& path, int defaultImage);
    int GetFileImage(const QString& path, int kind);

    // Thumbnails of the shown folder are still being made.
    bool ThumbnailsPending() const;
    CWSGItemData* Record(int row) const { return static_cast<CWSGItemData*>(itemData(row)); }
    int NameColumnWidth() const { return m_nameWidth; }
    int CommentColumnWidth() const { return m_commentWidth; }

    bool OnCmdMsg(unsigned id, int code, ui::CommandUpdate* update, ui::HandlerQuery* query) override;
    bool PreTranslateMessage(const ui::Message& m) override;

    // The rename command on the entry with the selection mark.
    void StartRename();

    qint64 DragIdentity() const { return m_dragIdentity; }
    ui::DropEffect OnWSGDragEnter(const QMimeData& data, unsigned keyState, QPoint point) override;
    ui::DropEffect OnWSGDragOver(const QMimeData& data, unsigned keyState, QPoint point) override;
    bool OnWSGDrop(const QMimeData& data, ui::DropEffect effect, QPoint point) override;

protected:
    bool OnDoubleClick(int row, const QPoint& point) override;
    bool OnKeyDown(int key, Qt::KeyboardModifiers modifiers) override;
    void OnContextMenu(int row, const QPoint& screenPoint, bool fromKeyboard) override;
    void OnBeginDrag(int row, const QPoint& point) override;
    void OnItemChanged(int row) override;
    void OnColumnResized(int column, int width) override;
    bool OnBeginLabelEdit(int row) override;
    void OnEndLabelEdit(int row, const QString& text) override;

private:
    struct CachedImage {
        int image = 0;
        QDateTime modified; // a thumbnail is made again once its file changed
    };

    void RegisterCommands();
    int ImageOf(const CWSGItemData& record);
    // Opens a folder entry: the up entry, a group, a workspace or a library.
    bool OpenFolderEntry(int row, bool byDoubleClick);
    void SendToSplitter(unsigned code, const void* notification);
    void SendCommandToContainer(unsigned id);
    void ApplyThumbnails(const std::vector<ThumbnailQueue::Answer>& answers);
    int AddImage(const QIcon& icon);
    // Whether that ".ico" file is there, told by one listing of its folder per fill.
    bool HasIconFile(const QString& iconPath);
    QString ListSection() const;

    CWSGTreeCtrl* m_tree = nullptr;
    CWSGroup* m_group = nullptr;
    CWSViewParam* m_options = nullptr;
    ui::TreeItem m_currentFolder = nullptr;
    bool m_shown = false;                      // a folder was shown once
    std::map<QString, CachedImage> m_icons;    // exact path -> image
    QHash<QString, int> m_rowOfFile;           // the shown folder's files by exact path
    QHash<QString, QSet<QString>> m_iconFiles; // folder -> its ".ico" files' names, this fill
    bool m_renaming = false;
    bool m_filling = false; // rows come and go: no notices
    int m_nameWidth = 150;
    int m_commentWidth = 150;
    std::unique_ptr<ThumbnailQueue> m_thumbnails;
    const qint64 m_dragIdentity = ui::NewDragIdentity();
};
