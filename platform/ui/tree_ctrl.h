#pragma once
// A tree control: items with a text, an image of the control's image list and a data pointer;
// multiple selection, a caret item, in-place label editing and sorting by callback. The owner
// sees the input first through the virtual handlers and decides what the control does.

#include "platform/ui/window.h"

#include <QIcon>
#include <QPoint>

#include <functional>
#include <vector>

class QTreeWidgetItem;

namespace ui {

using TreeItem = QTreeWidgetItem*;

class TreeCtrl : public Window {
public:
    // Negative: a first, 0: equal, positive: b first; the two items' data pointers.
    using Compare = std::function<int(void* a, void* b)>;

    bool create(Window* parent, unsigned controlId);

    int addImage(const QIcon& icon);
    void setImage(int index, const QIcon& icon);
    int imageCount() const { return int(images_.size()); }

    // An item of `insertItems`.
    struct NewItem {
        QString text;
        int image = -1;
        void* data = nullptr;
    };

    // Appended as the last child of the parent (null: top level). Null without a window.
    TreeItem insertItem(TreeItem parent, const QString& text, int image, void* data);
    // Many children appended at once: the view hears of one inserted range, not of each item.
    // The new items in order; none without a window.
    std::vector<TreeItem> insertItems(TreeItem parent, const std::vector<NewItem>& items);
    // Deletes the item and its children; the owner has released their data first.
    void deleteItem(TreeItem item);
    // Deletes every child of the item (null: every item) in one step.
    void deleteChildren(TreeItem parent);
    std::vector<TreeItem> children(TreeItem parent) const; // null: the top-level items
    TreeItem parentItem(TreeItem item) const;
    TreeItem nextSibling(TreeItem item) const;
    TreeItem previousSibling(TreeItem item) const;

    QString itemText(TreeItem item) const;
    void setItemText(TreeItem item, const QString& text);
    int itemImage(TreeItem item) const;
    void setItemImage(TreeItem item, int image);
    void* itemData(TreeItem item) const;
    void setItemData(TreeItem item, void* data);
    // Shows the expand button even without children (a child not read yet), or hides it.
    void setHasChildrenMark(TreeItem item, bool mark);
    void setItemEnabled(TreeItem item, bool enabled);
    bool isItemEnabled(TreeItem item) const;

    bool isExpanded(TreeItem item) const;
    void expand(TreeItem item, bool expanded);
    // True when no ancestor of the item is collapsed.
    bool isDisplayed(TreeItem item) const;
    void ensureVisible(TreeItem item);

    bool isSelected(TreeItem item) const;
    void select(TreeItem item, bool selected);
    void clearSelection();
    std::vector<TreeItem> selectedItems() const;
    // The item with the keyboard focus.
    TreeItem caretItem() const;
    void setCaretItem(TreeItem item);

    TreeItem hitTest(const QPoint& point) const; // point in the control's client coordinates
    QRect itemRect(TreeItem item) const;
    QPoint mapToGlobal(const QPoint& point) const;
    int visibleCount() const;

    // Starts an in-place edit of the item's text; the owner's OnBeginLabelEdit may refuse it.
    void editLabel(TreeItem item);
    void endLabelEdit();
    bool isEditingLabel() const;

    void sortChildren(TreeItem parent, const Compare& compare);

protected:
    // Input, before the control handles it; true when the owner took it.
    virtual bool OnLButtonDown(TreeItem, const QPoint&, Qt::KeyboardModifiers) { return false; }
    virtual bool OnRButtonDown(TreeItem, const QPoint&) { return false; }
    virtual bool OnDoubleClick(TreeItem, const QPoint&) { return false; }
    virtual bool OnKeyDown(int, Qt::KeyboardModifiers) { return false; }
    virtual void OnContextMenu(TreeItem, const QPoint& screenPoint, bool fromKeyboard) {}
    // The pointer dragged the item (point in client coordinates); the owner runs the drag.
    virtual void OnBeginDrag(TreeItem, const QPoint&) {}
    // Notifications after the control changed.
    virtual void OnItemExpanding(TreeItem) {}
    virtual void OnItemExpanded(TreeItem, bool expanded) {}
    virtual void OnSelChanged(TreeItem previous, TreeItem current) {}
    virtual bool OnBeginLabelEdit(TreeItem) { return true; }
    // The edited text; empty when the edit was cancelled. The control keeps its old text.
    virtual void OnEndLabelEdit(TreeItem, const QString&) {}

private:
    friend class TreeWidget;
    std::vector<QIcon> images_;
    bool allowEdit_ = false;
};

} // namespace ui
