/*
 * Implements a tree control on top of QTreeWidget. A widget subclass offers mouse and keyboard
 * input to the owner's virtual handlers, and a press, double click or key the owner declines goes
 * on to Qt. Items carry the owner's data pointer and an image index in private data roles, and the
 * control never frees that pointer. In-place editing passes through one flag: editLabel raises it,
 * the widget's edit override checks it, and the delegate's callback lowers it. Sorting hands the
 * callback to the items' operator< through a file-level pointer for the length of one call. Most
 * calls tolerate a null item or a control that has no widget yet.
 */
#include "platform/ui/tree_ctrl.h"

#include "platform/ui/label_edit_delegate.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>

namespace ui {

namespace {

constexpr int kDataRole = Qt::UserRole + 1;
// The index is stored beside the icon because an icon cannot be traced back to its place in the
// image list; setImage relies on it to find the items to refresh.
constexpr int kImageRole = Qt::UserRole + 2;

// The comparison of the sort running now; the items' operator< reads it.
const TreeCtrl::Compare* g_sortCompare = nullptr;

class Item : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Sees only the two data pointers, so the callback must cope with whatever the owner stored,
    // null included. Results of -1 for (a, b) and 1 for (b, a) make a smaller; -1 both ways fails
    // the second test, so neither is smaller. Outside sortChildren the base class comparison
    // applies.
    bool operator<(const QTreeWidgetItem& other) const override {
        if (!g_sortCompare)
            return QTreeWidgetItem::operator<(other);
        void* a = data(0, kDataRole).value<void*>();
        void* b = other.data(0, kDataRole).value<void*>();
        // Names that compare "first" both ways are equal: a strict order for the sort.
        return (*g_sortCompare)(a, b) < 0 && (*g_sortCompare)(b, a) > 0;
    }
};

} // namespace

// The control's widget: input goes to the owner first.
class TreeWidget : public QTreeWidget {
public:
    explicit TreeWidget(TreeCtrl& owner, QWidget* parent) : QTreeWidget(parent), owner_(owner) {}
    // state() is protected in Qt, so this is how TreeCtrl learns that an editor is open.
    bool editing() const { return state() == EditingState; }

protected:
    // When the owner takes the press, Qt never sees it: neither selection nor current item changes
    // unless the owner changes them. The hit item is null over empty space. Buttons other than
    // left and right go straight to Qt.
    void mousePressEvent(QMouseEvent* event) override {
        TreeItem hit = itemAt(event->position().toPoint());
        const bool taken = event->button() == Qt::LeftButton
                               ? owner_.OnLButtonDown(hit, event->position().toPoint(), event->modifiers())
                           : event->button() == Qt::RightButton
                               ? owner_.OnRButtonDown(hit, event->position().toPoint())
                               : false;
        if (!taken)
            QTreeWidget::mousePressEvent(event);
    }
    // Expanding on double click is part of Qt's handling, so it happens only when the owner
    // declines the event.
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (!owner_.OnDoubleClick(itemAt(event->position().toPoint()), event->position().toPoint()))
            QTreeWidget::mouseDoubleClickEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (!owner_.OnKeyDown(event->key(), event->modifiers()))
            QTreeWidget::keyPressEvent(event);
    }
    // A menu opened from the keyboard has no pointer position to hit-test, so the item is null and
    // the flag tells the owner to choose one, such as the caret item.
    void contextMenuEvent(QContextMenuEvent* event) override {
        const bool keyboard = event->reason() == QContextMenuEvent::Keyboard;
        owner_.OnContextMenu(keyboard ? nullptr : itemAt(event->pos()), event->globalPos(), keyboard);
    }
    // Qt calls this once the pointer has moved far enough with the button down. The base class is
    // not called, so Qt starts no drag of its own. The cursor is read afresh, so the point is
    // where the pointer is now, not where it was pressed.
    void startDrag(Qt::DropActions) override {
        const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
        if (TreeItem item = currentItem())
            owner_.OnBeginDrag(item, at);
    }
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
        // Only an edit the owner started, and only with its consent.
        if (!owner_.allowEdit_)
            return false;
        return QTreeWidget::edit(index, trigger, event);
    }

private:
    TreeCtrl& owner_;
};

namespace {
// Null until create() has attached a widget, so callers test the result before using it.
QTreeWidget* Tree(const TreeCtrl& ctrl) {
    return static_cast<QTreeWidget*>(ctrl.widget());
}
} // namespace

// Succeeds once per widget: a second call while one is attached, or a parent without a widget,
// returns false and changes nothing.
bool TreeCtrl::create(Window* parent, unsigned controlId) {
    if (widget() || !parent || !parent->widget())
        return false;
    auto* tree = new TreeWidget(*this, parent->widget());
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setIconSize(QSize(16, 16));
    // Rows of one height: a folder of thousands of drawings lays out at once.
    tree->setUniformRowHeights(true);
    tree->setExpandsOnDoubleClick(true);
    // Drags start here and are run by the owner; drops come through the window's drop target.
    tree->setDragEnabled(true);
    tree->setDragDropMode(QAbstractItemView::DragOnly);
    // The flag drops before the handler runs, so a handler that calls editLabel again keeps the
    // flag it has just raised. An index that no longer leads to an item ends the edit without a
    // call to the owner.
    tree->setItemDelegate(
        new LabelEditDelegate(tree, nullptr, [this, tree](const QModelIndex& index, const QString& text) {
            allowEdit_ = false;
            if (TreeItem item = index.isValid() ? tree->itemFromIndex(index) : nullptr)
                OnEndLabelEdit(item, text);
        }));
    // Qt signals after the item has opened, so both handlers run in turn with the item already
    // expanded. Calls to expand() arrive here as well as the user's clicks.
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree, [this](QTreeWidgetItem* item) {
        OnItemExpanding(item);
        OnItemExpanded(item, true);
    });
    QObject::connect(tree, &QTreeWidget::itemCollapsed, tree,
                     [this](QTreeWidgetItem* item) { OnItemExpanded(item, false); });
    // This follows the current item, not the set of selected ones: setCaretItem triggers it though
    // the selection stays, while select() alone does not.
    QObject::connect(
        tree, &QTreeWidget::currentItemChanged, tree,
        [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) { OnSelChanged(previous, current); });
    setControlId(controlId);
    attachWidget(tree, QStringLiteral("SysTreeView32"));
    return true;
}

// Returns the new image's index, counted from 0. Images are only appended or replaced, so an index
// stays valid for the life of the control.
int TreeCtrl::addImage(const QIcon& icon) {
    images_.push_back(icon);
    return int(images_.size()) - 1;
}

void TreeCtrl::setImage(int index, const QIcon& icon) {
    if (index < 0 || index >= imageCount())
        return;
    images_[std::size_t(index)] = icon;
    // Items showing the image take the new one.
    if (QTreeWidget* tree = Tree(*this))
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if (itemImage(*it) == index)
                (*it)->setIcon(0, icon);
}

TreeItem TreeCtrl::insertItem(TreeItem parent, const QString& text, int image, void* data) {
    const std::vector<TreeItem> items = insertItems(parent, {{text, image, data}});
    return items.empty() ? nullptr : items.front();
}

std::vector<TreeItem> TreeCtrl::insertItems(TreeItem parent, const std::vector<NewItem>& items) {
    QTreeWidget* tree = Tree(*this);
    if (!tree)
        return {};
    // Made outside the tree, they tell it nothing while they are set up.
    QList<QTreeWidgetItem*> made;
    made.reserve(qsizetype(items.size()));
    for (const NewItem& wanted : items) {
        auto* item = new Item;
        // Items are not editable by default, and Qt would refuse to open an editor on them.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setText(0, wanted.text);
        item->setData(0, kDataRole, QVariant::fromValue(wanted.data));
        setItemImage(item, wanted.image);
        made.push_back(item);
    }
    // From here the tree owns the items, and the returned pointers last only until the item or one
    // of its ancestors is deleted.
    if (parent)
        parent->addChildren(made);
    else
        tree->addTopLevelItems(made);
    return {made.begin(), made.end()};
}

void TreeCtrl::deleteItem(TreeItem item) {
    // The item's destructor takes it out of its parent or tree and deletes its children; null is
    // harmless.
    delete item;
}

void TreeCtrl::deleteChildren(TreeItem parent) {
    if (parent) {
        // Detached first, so the view hears of one removal instead of one for each deleted child.
        qDeleteAll(parent->takeChildren());
    } else if (QTreeWidget* tree = Tree(*this)) {
        tree->clear();
    }
}

std::vector<TreeItem> TreeCtrl::children(TreeItem parent) const {
    std::vector<TreeItem> items;
    if (parent) {
        for (int i = 0; i < parent->childCount(); ++i)
            items.push_back(parent->child(i));
    } else if (QTreeWidget* tree = Tree(*this)) {
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            items.push_back(tree->topLevelItem(i));
    }
    return items;
}

TreeItem TreeCtrl::parentItem(TreeItem item) const {
    return item ? item->parent() : nullptr;
}

namespace {
// Looks the item up in a fresh list of its parent's children, or of the top-level items. Among
// three siblings, a step of -1 from index 0 gives -1 and a step of 1 from index 2 gives 3; both
// lie outside the list and return null.
TreeItem Sibling(const TreeCtrl& ctrl, TreeItem item, int step) {
    if (!item)
        return nullptr;
    const std::vector<TreeItem> siblings = ctrl.children(item->parent());
    const auto at = std::find(siblings.begin(), siblings.end(), item) - siblings.begin() + step;
    return at >= 0 && at < std::ptrdiff_t(siblings.size()) ? siblings[std::size_t(at)] : nullptr;
}
} // namespace

TreeItem TreeCtrl::nextSibling(TreeItem item) const {
    return Sibling(*this, item, 1);
}

TreeItem TreeCtrl::previousSibling(TreeItem item) const {
    return Sibling(*this, item, -1);
}

QString TreeCtrl::itemText(TreeItem item) const {
    return item ? item->text(0) : QString();
}

void TreeCtrl::setItemText(TreeItem item, const QString& text) {
    if (item)
        item->setText(0, text);
}

int TreeCtrl::itemImage(TreeItem item) const {
    return item ? item->data(0, kImageRole).toInt() : -1;
}

void TreeCtrl::setItemImage(TreeItem item, int image) {
    if (!item)
        return;
    // The index is kept even when the list has no such image, and the icon stays blank. With 3
    // images, an item given index 5 shows nothing until the list has grown to 6 and setImage(5,
    // ...) refreshes it.
    item->setData(0, kImageRole, image);
    item->setIcon(0, image >= 0 && image < imageCount() ? images_[std::size_t(image)] : QIcon());
}

void* TreeCtrl::itemData(TreeItem item) const {
    return item ? item->data(0, kDataRole).value<void*>() : nullptr;
}

void TreeCtrl::setItemData(TreeItem item, void* data) {
    if (item)
        item->setData(0, kDataRole, QVariant::fromValue(data));
}

// Clearing the mark hides the button only while the item is childless; an item with children still
// shows it.
void TreeCtrl::setHasChildrenMark(TreeItem item, bool mark) {
    if (item)
        item->setChildIndicatorPolicy(mark ? QTreeWidgetItem::ShowIndicator
                                           : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void TreeCtrl::setItemEnabled(TreeItem item, bool enabled) {
    if (item)
        item->setDisabled(!enabled);
}

bool TreeCtrl::isItemEnabled(TreeItem item) const {
    return item && !item->isDisabled();
}

bool TreeCtrl::isExpanded(TreeItem item) const {
    return item && item->isExpanded();
}

void TreeCtrl::expand(TreeItem item, bool expanded) {
    if (item && item->isExpanded() != expanded)
        item->setExpanded(expanded);
}

// The item's own expanded state plays no part. A top-level item is always displayed, a null one
// never, and scrolling is not considered.
bool TreeCtrl::isDisplayed(TreeItem item) const {
    for (TreeItem up = item ? item->parent() : nullptr; up; up = up->parent())
        if (!up->isExpanded())
            return false;
    return item != nullptr;
}

void TreeCtrl::ensureVisible(TreeItem item) {
    if (QTreeWidget* tree = Tree(*this); tree && item)
        tree->scrollToItem(item);
}

bool TreeCtrl::isSelected(TreeItem item) const {
    return item && item->isSelected();
}

void TreeCtrl::select(TreeItem item, bool selected) {
    if (item)
        item->setSelected(selected);
}

void TreeCtrl::clearSelection() {
    QTreeWidget* tree = Tree(*this);
    if (!tree)
        return;
    tree->clearSelection();
    // The selection model passes over disabled items: they keep their own mark.
    for (TreeItem item : selectedItems())
        item->setSelected(false);
}

std::vector<TreeItem> TreeCtrl::selectedItems() const {
    std::vector<TreeItem> items;
    if (QTreeWidget* tree = Tree(*this))
        for (QTreeWidgetItemIterator it(tree, QTreeWidgetItemIterator::Selected); *it; ++it)
            items.push_back(*it);
    return items;
}

TreeItem TreeCtrl::caretItem() const {
    QTreeWidget* tree = Tree(*this);
    return tree ? tree->currentItem() : nullptr;
}

void TreeCtrl::setCaretItem(TreeItem item) {
    // NoUpdate moves the focus alone; the default would also change the selection.
    if (QTreeWidget* tree = Tree(*this))
        tree->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
}

TreeItem TreeCtrl::hitTest(const QPoint& point) const {
    QTreeWidget* tree = Tree(*this);
    return tree ? tree->itemAt(point) : nullptr;
}

QRect TreeCtrl::itemRect(TreeItem item) const {
    QTreeWidget* tree = Tree(*this);
    return tree && item ? tree->visualItemRect(item) : QRect();
}

QPoint TreeCtrl::mapToGlobal(const QPoint& point) const {
    QTreeWidget* tree = Tree(*this);
    return tree ? tree->viewport()->mapToGlobal(point) : point;
}

int TreeCtrl::visibleCount() const {
    QTreeWidget* tree = Tree(*this);
    if (!tree)
        return 0;
    // Rows share one height, so the first stands for all: a 200-pixel viewport with 16-pixel rows
    // gives 12. The lower bounds prevent a division by zero and keep the result at 1 or more.
    const int row = std::max(1, tree->sizeHintForRow(0));
    return std::max(1, tree->viewport()->height() / row);
}

void TreeCtrl::editLabel(TreeItem item) {
    QTreeWidget* tree = Tree(*this);
    if (!tree || !item || !OnBeginLabelEdit(item))
        return;
    // Must be raised before editItem, which ends in the edit override that checks it. If no editor
    // opens, no end of edit will come to lower it, so it is lowered below.
    allowEdit_ = true;
    tree->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    tree->editItem(item, 0);
    if (!isEditingLabel())
        allowEdit_ = false;
}

void TreeCtrl::endLabelEdit() {
    QTreeWidget* tree = Tree(*this);
    if (!tree || !isEditingLabel())
        return;
    // Finds the editor through the current item, which editLabel set to the edited one.
    if (QWidget* editor = tree->indexWidget(tree->currentIndex())) {
        QAbstractItemDelegate* delegate = tree->itemDelegate();
        // Commit comes before close, since closing removes the editor that holds the text.
        emit delegate->commitData(editor);
        emit delegate->closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
    }
}

bool TreeCtrl::isEditingLabel() const {
    auto* tree = static_cast<TreeWidget*>(widget());
    return tree && tree->editing();
}

// The callback is borrowed for this call only, and it must not start another sort: the inner call
// would clear the shared pointer under the outer one.
void TreeCtrl::sortChildren(TreeItem parent, const Compare& compare) {
    QTreeWidget* tree = Tree(*this);
    if (!tree)
        return;
    g_sortCompare = &compare;
    // Children added in order (a folder of thousands) need no sort: one pass tells.
    const std::vector<TreeItem> items = children(parent);
    // Uses the same operator< as the sort, so both agree on what is in order; equal neighbours
    // count as sorted.
    const bool sorted =
        std::is_sorted(items.begin(), items.end(), [](TreeItem a, TreeItem b) { return *a < *b; });
    if (!sorted && parent)
        parent->sortChildren(0, Qt::AscendingOrder);
    else if (!sorted)
        tree->sortItems(0, Qt::AscendingOrder);
    // Cleared so that no later comparison reaches a callback that may be gone.
    g_sortCompare = nullptr;
}

} // namespace ui
