#pragma once
// A list control in four styles (large icons, small icons, list, details with columns): rows
// with a text per column, an image of the control's parallel 16- and 32-pixel image lists and a
// data pointer; multiple selection, a focused row, in-place label editing. The owner sees the
// input first through the virtual handlers and decides what the control does.

#include "platform/ui/label_edit_delegate.h"
#include "platform/ui/window.h"

#include <QAbstractItemView>
#include <QImage>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QPointer>
#include <QStackedWidget>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

namespace ui {

class ListModel;

class ListCtrl : public Window {
public:
    enum class Style { LargeIcons, SmallIcons, List, Details };

    ListCtrl();
    ~ListCtrl() override;

    // Makes the view of the current style only: a style's view is made when it first shows, so
    // a style set before creating costs no view of the default one.
    bool create(Window* parent, unsigned controlId);
    void setStyle(Style style);
    Style style() const { return style_; }
    // The view showing the rows in the current style.
    QAbstractItemView* view() const;
    // Runs the setup on each view made, and on each one made later (drops are taken on each
    // one's viewport, colours set on each).
    void forEachView(const std::function<void(QAbstractItemView&)>& setup);
    // The row's picture at the size of the current style (the drag image).
    QPixmap itemPixmap(int row) const;

    // The side of the large icons' pictures (32 unless set).
    void setLargeIconSize(int size);
    int largeIconSize() const { return largeIconSize_; }

    void insertColumn(int column, const QString& title, int width);
    void setColumnTitle(int column, const QString& title);
    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);

    // One image at both sizes; the index names it in both lists. Returns the index.
    int addImage(const QImage& small, const QImage& large);
    int imageCount() const { return imageCount_; }
    // Forgets every image; rows keep their indexes until set again.
    void clearImages();

    // A row of `appendItems`: a text per column from the first on.
    struct NewItem {
        QStringList texts;
        int image = -1;
        void* data = nullptr;
        bool cut = false;
    };

    // Appended; returns the row.
    int insertItem(const QString& text, int image, void* data);
    // Many rows at once: the views hear of one inserted range, not of each row.
    void appendItems(std::vector<NewItem> items);
    // Inserted before the row (appended past the end); returns its row.
    int insertItemAt(int row, const QString& text, int image, void* data);
    void setItemText(int row, int column, const QString& text);
    QString itemText(int row, int column = 0) const;
    int itemImage(int row) const;
    void setItemImage(int row, int image);
    // Many rows at once (row, image): the views hear of one changed range, not of each row.
    void setItemImages(const std::vector<std::pair<int, int>>& rowImages);
    void* itemData(int row) const;
    void setItemCut(int row, bool cut);
    bool isItemCut(int row) const;
    void deleteItem(int row);
    void deleteAllItems();
    int count() const;

    bool isSelected(int row) const;
    void select(int row, bool selected);
    std::vector<int> selectedRows() const;
    // The row with the keyboard focus (the selection mark); -1 when none.
    int focusedRow() const;
    void setFocusedRow(int row);

    int hitTest(const QPoint& point) const; // point in the view's client coordinates; -1 off rows
    QRect itemRect(int row) const;

    void editLabel(int row);
    bool isEditingLabel() const;

    // The row under the pointer is drawn underlined under a pointing hand, as lists that open a
    // row with one click show it.
    void setHotTracking(bool on);
    // The row under the pointer while hot tracking; -1 when none.
    int hotRow() const { return hot_.isValid() ? hot_.row() : -1; }

protected:
    virtual bool OnDoubleClick(int, const QPoint&) { return false; }
    // A left click released on a row (-1 off rows), point in the view's client coordinates.
    virtual void OnClick(int, const QPoint&) {}
    // The tip of the row under the pointer; empty: the row's own tip, if any.
    virtual QString OnGetInfoTip(int) { return {}; }
    virtual bool OnKeyDown(int, Qt::KeyboardModifiers) { return false; }
    virtual void OnContextMenu(int, const QPoint& screenPoint, bool fromKeyboard) {}
    // The pointer dragged the row (point in the view's client coordinates); the owner runs the drag.
    virtual void OnBeginDrag(int, const QPoint&) {}
    // A row's selection or focus changed.
    virtual void OnItemChanged(int) {}
    virtual void OnColumnResized(int column, int width) {}
    virtual bool OnBeginLabelEdit(int) { return true; }
    // The edited text; empty when the edit was cancelled. The control keeps its old text.
    virtual void OnEndLabelEdit(int, const QString&) {}

private:
    template <class Base> friend class ListInputView;
    friend class ListModel;
    friend class ListItemDelegate;
    QIcon Icon(int image) const;
    // Small icons and the list give every row the widest label's width.
    bool ShowsWidestLabel() const { return style_ == Style::SmallIcons || style_ == Style::List; }
    void ApplyStyle();
    void SetHotRow(int row);
    QAbstractItemView* MakeIcons();
    QAbstractItemView* MakeDetails();
    void AddView(QAbstractItemView* view, QAbstractItemDelegate* delegate);
    // What every view's label editor tells the control.
    LabelEditDelegate::Started LabelEditStarted();
    LabelEditDelegate::Finished LabelEditFinished();

    // Qt deletes them with the window's widget.
    QPointer<QStackedWidget> stack_;
    QPointer<ListModel> model_;               // the rows, answered to the views on demand
    QPointer<QItemSelectionModel> selection_; // one selection for every style
    QPointer<QAbstractItemView> icons_;       // the QListView of the three icon and list styles
    QPointer<QAbstractItemView> details_;     // the QTreeView of the details style
    std::vector<std::function<void(QAbstractItemView&)>> viewSetups_;
    std::map<int, int> columnWidths_; // column -> width, until the details view is made
    std::vector<QIcon> images_;
    int imageCount_ = 0;
    int largeIconSize_ = 32;
    Style style_ = Style::Details;
    bool allowEdit_ = false;
    int editingRow_ = -1;
    bool hotTracking_ = false;
    QPersistentModelIndex hot_; // follows its row as rows come and go
};

} // namespace ui
