/*
 * Shows records in a Qt tree widget, sorted and grouped by columns, under a box that names the
 * grouped columns. The records are owned here and the rows are throwaway: populate() sorts, builds
 * the rows anew and restores the selection, so added records show only after it. A record's row
 * carries the record's address, by which selection and hit testing find it. Columns have three
 * numberings: the item index callers use, the logical index, which is the place in columns_ and in
 * the Qt header, and the visual position, which changes when a column is moved.
 */
#include "platform/ui/report_control.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace ui {

namespace {

// Holds the record's address in column 0 of a row.
constexpr int kRecordRole = Qt::UserRole + 1;

// Null for no row and for a group row, which has no address stored. The pointer is only as good as
// the record: rows must go before the record they name.
ReportRecord* RecordOf(const QTreeWidgetItem* row) {
    return row ? reinterpret_cast<ReportRecord*>(row->data(0, kRecordRole).value<quintptr>()) : nullptr;
}

} // namespace

ReportItem* ReportRecord::addItem(std::unique_ptr<ReportItem> item) {
    items_.push_back(std::move(item));
    return items_.back().get();
}

ReportItem* ReportRecord::item(int index) const {
    return index >= 0 && index < itemCount() ? items_[index].get() : nullptr;
}

ReportRecord* ReportRecord::addChild(std::unique_ptr<ReportRecord> child) {
    // The parent is a plain back pointer; ownership runs downwards only.
    child->parent_ = this;
    children_.push_back(std::move(child));
    return children_.back().get();
}

void ReportRecord::removeChild(ReportRecord* child) {
    // The child is destroyed here, and the record knows nothing of the tree: a row made for the
    // child keeps the old address until the next populate().
    std::erase_if(children_, [child](const auto& c) { return c.get() == child; });
}

ReportControl::ReportControl() = default;
ReportControl::~ReportControl() = default;

bool ReportControl::create(Window* parent, unsigned controlId, bool visible) {
    // The control's own window has to exist first, as the layout below is set on widget().
    if (!createChild(parent, controlId, QStringLiteral("ReportControl"), visible))
        return false;
    auto* layout = new QVBoxLayout(widget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    box_ = new QWidget;
    box_->setLayout(new QHBoxLayout);
    // Hidden until updateGroupByBox() shows it. The layout gives the box and the tree their
    // parent, so Qt deletes them with the window.
    box_->hide();
    tree_ = new QTreeWidget;
    tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree_->setRootIsDecorated(true);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    tree_->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    tree_->header()->setSectionsMovable(true);
    const auto contextMenu = [this](QWidget* from, const QPoint& at) {
        // The three sources report the point in their own coordinates; it is turned into a screen
        // position, so the receiver need not know where the click fell.
        send(msg::ContextMenu, 0, 0, from->mapToGlobal(at));
    };
    // The tree is also the context object, so the connection ends with it. A scroll area reports
    // the point relative to its viewport, not to its frame, hence the viewport as the origin.
    QObject::connect(tree_, &QWidget::customContextMenuRequested, tree_,
                     [this, contextMenu](const QPoint& at) { contextMenu(tree_->viewport(), at); });
    QObject::connect(tree_->header(), &QWidget::customContextMenuRequested, tree_,
                     [this, contextMenu](const QPoint& at) { contextMenu(tree_->header(), at); });
    box_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(box_, &QWidget::customContextMenuRequested, box_,
                     [this, contextMenu](const QPoint& at) { contextMenu(box_, at); });
    layout->addWidget(box_);
    layout->addWidget(tree_);
    return true;
}

void ReportControl::addColumn(const ReportColumn& column) {
    columns_.push_back(column);
    if (!tree_)
        return;
    // The new column is last in columns_, and its index there is its logical index in the tree.
    // Lookups rely on the two staying equal.
    const int logical = columnCount() - 1;
    tree_->setColumnCount(columnCount());
    QTreeWidgetItem* header = tree_->headerItem();
    header->setText(logical, column.title);
    header->setToolTip(logical, column.tooltip);
    tree_->setColumnWidth(logical, column.width);
    // Moves the column on screen only; its logical index, and with it its place in columns_,
    // stays.
    if (column.tree && logical != 0)
        tree_->header()->moveSection(tree_->header()->visualIndex(logical), 0);
}

// From the caller's item index to the logical one: with columns added for items 5, 2 and 7, item 2
// gives 1 and item 4 gives -1.
int ReportControl::logicalOf(int itemIndex) const {
    for (int i = 0; i < columnCount(); ++i)
        if (columns_[i].itemIndex == itemIndex)
            return i;
    return -1;
}

const ReportColumn* ReportControl::column(int itemIndex) const {
    const int logical = logicalOf(itemIndex);
    return logical < 0 ? nullptr : &columns_[logical];
}

// Item indexes from left to right as the user sees the columns, hidden ones included. After
// columns for items 5, 2 and 7 were added and the last was dragged to the front, this gives 7, 5,
// 2. Without a tree it is the order of adding.
std::vector<int> ReportControl::displayOrder() const {
    std::vector<int> order;
    for (int visual = 0; visual < columnCount(); ++visual) {
        const int logical = tree_ ? tree_->header()->logicalIndex(visual) : visual;
        if (logical >= 0)
            order.push_back(columns_[logical].itemIndex);
    }
    return order;
}

void ReportControl::moveColumn(int itemIndex, int position) {
    const int logical = logicalOf(itemIndex);
    if (!tree_ || logical < 0 || position < 0 || position >= columnCount())
        return;
    // moveSection() counts in visual positions on both sides, so the logical index is translated
    // first.
    tree_->header()->moveSection(tree_->header()->visualIndex(logical), position);
}

bool ReportControl::isColumnVisible(int itemIndex) const {
    const int logical = logicalOf(itemIndex);
    return logical >= 0 && tree_ && !tree_->isColumnHidden(logical);
}

void ReportControl::setColumnVisible(int itemIndex, bool visible) {
    if (const int logical = logicalOf(itemIndex); logical >= 0 && tree_)
        tree_->setColumnHidden(logical, !visible);
}

void ReportControl::fitColumn(int itemIndex) {
    if (const int logical = logicalOf(itemIndex); logical >= 0 && tree_)
        tree_->resizeColumnToContents(logical);
}

void ReportControl::setTreeIndent(int indent) {
    if (tree_)
        tree_->setIndentation(indent);
}

void ReportControl::showGroupByBox(bool show) {
    groupByBox_ = show;
    updateGroupByBox();
}

void ReportControl::updateGroupByBox() {
    if (!box_)
        return;
    // Deleting a label also takes it out of the box's layout, so the new ones start from an empty
    // row.
    for (QLabel* label : boxLabels_)
        delete label;
    boxLabels_.clear();
    for (int itemIndex : groupOrder_) {
        const ReportColumn* c = column(itemIndex);
        // A column without a title is named by its tooltip; an item index without a column gets an
        // empty label.
        auto* label = new QLabel(c ? (c->title.isEmpty() ? c->tooltip : c->title) : QString());
        label->setFrameShape(QFrame::Panel);
        // Read back by groupByBoxColumnAt() to tell which column a label stands for.
        label->setProperty("itemIndex", itemIndex);
        box_->layout()->addWidget(label);
        boxLabels_.push_back(label);
    }
    box_->setVisible(groupByBox_);
}

ReportRecord* ReportControl::addRecord(std::unique_ptr<ReportRecord> record) {
    record->parent_ = nullptr;
    records_.push_back(std::move(record));
    return records_.back().get();
}

void ReportControl::removeRecord(ReportRecord* record) {
    if (tree_)
        tree_->clear(); // rows point at records; shown again by the next populate
    // Only top-level records are matched; a child is removed through its parent. Given one not in
    // the list, nothing is deleted, but the rows are gone all the same until the next populate().
    std::erase_if(records_, [record](const auto& r) { return r.get() == record; });
}

void ReportControl::removeAllRecords() {
    // Rows go before the records they point at.
    if (tree_)
        tree_->clear();
    records_.clear();
}

void ReportControl::sortRecords(std::vector<ReportRecord*>& records) const {
    // Grouped columns come first and ascending, then the sort order. Grouped by item 3 and sorted
    // by item 1 descending, records are ordered by 3 and, within equal values, by 1 from high to
    // low. addRows() depends on this to find each group's records side by side.
    std::vector<SortKey> keys;
    for (int itemIndex : groupOrder_)
        keys.push_back({itemIndex, true});
    keys.insert(keys.end(), sortOrder_.begin(), sortOrder_.end());
    if (keys.empty())
        return;
    // Stable, so records equal in all the keys keep the order they came in.
    std::stable_sort(records.begin(), records.end(), [&keys](const ReportRecord* a, const ReportRecord* b) {
        for (const SortKey& key : keys) {
            const ReportItem* x = a->item(key.itemIndex);
            const ReportItem* y = b->item(key.itemIndex);
            if (!x || !y)
                continue;
            const int order = x->compare(*y);
            if (order != 0)
                return key.ascending ? order < 0 : order > 0;
        }
        return false;
    });
}

// The row belongs to nobody until the caller puts it into the tree. It copies the texts and icons,
// so a later change of an item does not reach it.
QTreeWidgetItem* ReportControl::makeRow(ReportRecord* record) const {
    auto* row = new QTreeWidgetItem;
    row->setData(0, kRecordRole, QVariant::fromValue(reinterpret_cast<quintptr>(record)));
    for (int logical = 0; logical < columnCount(); ++logical) {
        const ReportItem* item = record->item(columns_[logical].itemIndex);
        if (!item)
            continue;
        // An icon-only item shows its caption as a tooltip instead of text. For the others the
        // tooltip is free for the second text.
        if (item->iconOnly)
            row->setToolTip(logical, item->caption);
        else
            row->setText(logical, item->caption);
        if (!item->secondText.isEmpty() && !item->iconOnly)
            row->setToolTip(logical, item->secondText);
        if (item->icon >= 0 && images_ && images_->hasIcon(static_cast<unsigned>(item->icon)))
            row->setIcon(logical, images_->icon(static_cast<unsigned>(item->icon)));
    }
    return row;
}

// Works through one grouped column per level: a level below the number of grouped columns makes
// group rows and calls itself for their members, and the level after the last makes the record
// rows. A null parent means the top of the tree.
void ReportControl::addRows(QTreeWidgetItem* parent, const std::vector<ReportRecord*>& records,
                            std::size_t level) {
    const auto place = [this, parent](QTreeWidgetItem* row) {
        if (parent)
            parent->addChild(row);
        else
            tree_->addTopLevelItem(row);
    };
    if (level < groupOrder_.size()) {
        // One group row per caption of the grouped column, in the sorted order.
        const int itemIndex = groupOrder_[level];
        std::vector<std::pair<QString, std::vector<ReportRecord*>>> groups;
        for (ReportRecord* record : records) {
            const ReportItem* item = record->item(itemIndex);
            const QString caption = item ? item->caption : QString();
            // Only the last group is compared, so a group is a run of equal captions: A, A, B
            // gives two groups. The records must therefore come sorted by this column. A record
            // without the item counts as having an empty caption.
            if (groups.empty() || groups.back().first != caption)
                groups.push_back({caption, {}});
            groups.back().second.push_back(record);
        }
        const ReportColumn* c = column(itemIndex);
        for (auto& [caption, members] : groups) {
            auto* group = new QTreeWidgetItem;
            group->setText(0, (c ? c->title : QString()) + QStringLiteral(": ") + caption);
            group->setFirstColumnSpanned(true);
            place(group);
            // The members keep the order they were sorted in, so the next level finds its own runs
            // without sorting again.
            addRows(group, members, level + 1);
            group->setExpanded(true);
        }
        return;
    }
    for (ReportRecord* record : records) {
        QTreeWidgetItem* row = makeRow(record);
        // Placed before it is expanded below, since the expanded state is kept by the tree and an
        // item outside one cannot take it.
        place(row);
        std::vector<ReportRecord*> children;
        for (int i = 0; i < record->childCount(); ++i)
            children.push_back(record->child(i));
        // Children follow the same keys as the top level, grouped columns included, but get no
        // group rows. They are shown one level deep: a child's own children get no rows.
        sortRecords(children);
        for (ReportRecord* child : children) {
            QTreeWidgetItem* childRow = makeRow(child);
            row->addChild(childRow);
        }
        row->setExpanded(true);
    }
}

void ReportControl::populate() {
    updateGroupByBox();
    if (!tree_)
        return;
    // Read before the clear, which takes the selection along with the rows. The addresses are only
    // compared afterwards, with those in the new rows.
    std::vector<ReportRecord*> selected = selectedRecords();
    tree_->clear();
    std::vector<ReportRecord*> records;
    for (const auto& r : records_)
        records.push_back(r.get());
    sortRecords(records);
    addRows(nullptr, records, 0);
    // Group rows have no record, so a selected group row is not selected again.
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if (std::find(selected.begin(), selected.end(), RecordOf(*it)) != selected.end() && RecordOf(*it))
            (*it)->setSelected(true);
    tree_->setToolTip(records_.empty() ? emptyText_ : QString());
}

// Counts group rows and child rows as well, expanded or not: two groups with three plain records
// between them make 5.
int ReportControl::rowCount() const {
    int count = 0;
    if (tree_)
        for (QTreeWidgetItemIterator it(tree_); *it; ++it)
            ++count;
    return count;
}

// In tree order from top to bottom, without the group rows. Empty before the tree exists.
std::vector<ReportRecord*> ReportControl::selectedRecords() const {
    std::vector<ReportRecord*> result;
    if (tree_)
        for (QTreeWidgetItemIterator it(tree_, QTreeWidgetItemIterator::Selected); *it; ++it)
            if (ReportRecord* record = RecordOf(*it))
                result.push_back(record);
    return result;
}

void ReportControl::selectOnly(ReportRecord* record) {
    if (!tree_)
        return;
    tree_->clearSelection();
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if (RecordOf(*it) == record) {
            (*it)->setSelected(true);
            // Moves the keyboard focus to the row; NoUpdate leaves the selection just made as it
            // is.
            tree_->setCurrentItem(*it, 0, QItemSelectionModel::NoUpdate);
        }
}

bool ReportControl::isSelected(const ReportRecord* record) const {
    const std::vector<ReportRecord*> selected = selectedRecords();
    return std::find(selected.begin(), selected.end(), record) != selected.end();
}

// The point is relative to the control's window. The header's geometry is relative to the tree, so
// it is shifted by the tree's own position before the test.
bool ReportControl::isInHeader(QPoint at) const {
    if (!tree_ || tree_->isHeaderHidden())
        return false;
    const QWidget* header = tree_->header();
    return header->geometry().translated(tree_->geometry().topLeft()).contains(at);
}

bool ReportControl::isInGroupByBox(QPoint at) const {
    return box_ && box_->isVisible() && box_->geometry().contains(at);
}

int ReportControl::headerColumnAt(QPoint at) const {
    if (!isInHeader(at))
        return -1;
    // Takes off both offsets to get into the header's coordinates: with the tree at (0, 30) and
    // the header at (1, 1) in it, the point (50, 35) becomes (49, 4).
    const QPoint inHeader = at - tree_->geometry().topLeft() - tree_->header()->geometry().topLeft();
    const int logical = tree_->header()->logicalIndexAt(inHeader);
    // The header gives -1 to the right of the last column, which must not reach columns_.
    return logical >= 0 ? columns_[logical].itemIndex : -1;
}

int ReportControl::groupByBoxColumnAt(QPoint at) const {
    if (!isInGroupByBox(at))
        return -1;
    for (const QLabel* label : boxLabels_)
        if (label->geometry().translated(box_->geometry().topLeft()).contains(at))
            return label->property("itemIndex").toInt();
    return -1;
}

ReportRecord* ReportControl::recordAt(QPoint at) const {
    if (!tree_)
        return nullptr;
    // Items are found by viewport coordinates, which leave out the header and the frame. Empty
    // space gives no item and a group row no record; both answer null.
    const QPoint inViewport = tree_->viewport()->mapFrom(widget(), at);
    return RecordOf(tree_->itemAt(inViewport));
}

} // namespace ui
