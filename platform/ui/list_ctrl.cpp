#include "platform/ui/list_ctrl.h"

#include "platform/ui/label_edit_delegate.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPixmap>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeView>

#include <algorithm>

namespace ui {

namespace {

constexpr int kDataRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;
constexpr int kCutRole = Qt::UserRole + 3;

} // namespace

// Input on either view goes to the owner first.
template <class Base> class ListInputView : public Base {
public:
    explicit ListInputView(ListCtrl& owner) : owner_(owner) {}

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        const QPoint point = event->position().toPoint();
        if (!owner_.OnDoubleClick(owner_.hitTest(point), point))
            Base::mouseDoubleClickEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        Base::mouseReleaseEvent(event);
        const QPoint point = event->position().toPoint();
        if (event->button() == Qt::LeftButton)
            owner_.OnClick(owner_.hitTest(point), point);
    }
    bool viewportEvent(QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            const QPoint point = static_cast<QHelpEvent*>(event)->pos();
            if (const QString tip = owner_.OnGetInfoTip(owner_.hitTest(point)); !tip.isEmpty()) {
                QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, Base::viewport());
                return true;
            }
        }
        return Base::viewportEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (!owner_.OnKeyDown(event->key(), event->modifiers()))
            Base::keyPressEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        const bool keyboard = event->reason() == QContextMenuEvent::Keyboard;
        owner_.OnContextMenu(keyboard ? -1 : owner_.hitTest(event->pos()), event->globalPos(), keyboard);
    }
    void startDrag(Qt::DropActions) override {
        const QModelIndex current = Base::currentIndex();
        if (current.isValid())
            owner_.OnBeginDrag(current.row(), Base::viewport()->mapFromGlobal(QCursor::pos()));
    }
    bool edit(const QModelIndex& index, QAbstractItemView::EditTrigger trigger, QEvent* event) override {
        if (!owner_.allowEdit_)
            return false;
        return Base::edit(index, trigger, event);
    }

private:
    ListCtrl& owner_;
};

ListCtrl::ListCtrl() = default;
ListCtrl::~ListCtrl() = default;

bool ListCtrl::create(Window* parent, unsigned controlId) {
    if (widget() || !parent || !parent->widget())
        return false;
    stack_ = new QStackedWidget(parent->widget());
    model_ = new QStandardItemModel(0, 1, stack_);
    auto* icons = new ListInputView<QListView>(*this);
    auto* details = new ListInputView<QTreeView>(*this);
    details->setRootIsDecorated(false);
    details->setUniformRowHeights(true);
    details->setItemsExpandable(false);
    details->header()->setSectionsClickable(false);
    details->header()->setStretchLastSection(false);
    icons->setUniformItemSizes(true);
    // Thousands of rows are laid out a share at a time, so the window keeps answering.
    icons->setLayoutMode(QListView::Batched);
    icons->setBatchSize(500);
    icons->setResizeMode(QListView::Adjust);
    icons->setMovement(QListView::Static);
    icons_ = icons;
    details_ = details;
    for (QAbstractItemView* view : {icons_.data(), details_.data()}) {
        view->setModel(model_);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setDragEnabled(true);
        view->setDragDropMode(QAbstractItemView::DragOnly);
        view->setItemDelegate(new LabelEditDelegate(
            view, [this](const QModelIndex& index) { editingRow_ = index.row(); },
            [this](const QModelIndex& index, const QString& text) {
                allowEdit_ = false;
                editingRow_ = -1;
                if (index.isValid())
                    OnEndLabelEdit(index.row(), text);
            }));
        stack_->addWidget(view);
    }
    // One selection for both styles.
    QItemSelectionModel* selection = details_->selectionModel();
    icons_->setSelectionModel(selection);
    QObject::connect(selection, &QItemSelectionModel::currentChanged, stack_,
                     [this](const QModelIndex& current, const QModelIndex& previous) {
                         if (previous.isValid())
                             OnItemChanged(previous.row());
                         if (current.isValid())
                             OnItemChanged(current.row());
                     });
    QObject::connect(selection, &QItemSelectionModel::selectionChanged, stack_,
                     [this](const QItemSelection& selected, const QItemSelection&) {
                         for (const QModelIndex& index : selected.indexes())
                             if (index.column() == 0)
                                 OnItemChanged(index.row());
                     });
    QObject::connect(details->header(), &QHeaderView::sectionResized, stack_,
                     [this](int column, int, int width) { OnColumnResized(column, width); });
    setControlId(controlId);
    attachWidget(stack_, QStringLiteral("SysListView32"));
    ApplyStyle();
    return true;
}

QAbstractItemView* ListCtrl::view() const {
    return style_ == Style::Details ? details_ : icons_;
}

void ListCtrl::setStyle(Style style) {
    style_ = style;
    ApplyStyle();
}

void ListCtrl::ApplyStyle() {
    if (!stack_ || !icons_ || !details_)
        return;
    auto* icons = static_cast<QListView*>(icons_.data());
    // The list view's modes switch its own dragging and drops off; the control runs both itself.
    const bool drops = icons->viewport()->acceptDrops();
    switch (style_) {
    case Style::LargeIcons:
        icons->setViewMode(QListView::IconMode);
        icons->setIconSize(QSize(largeIconSize_, largeIconSize_));
        // Room for the picture and two lines of label.
        icons->setGridSize(QSize(std::max(96, largeIconSize_ + 32), largeIconSize_ + 40));
        icons->setWordWrap(true);
        break;
    case Style::SmallIcons:
    case Style::List:
        icons->setViewMode(QListView::ListMode);
        icons->setIconSize(QSize(16, 16));
        icons->setGridSize(QSize());
        icons->setWordWrap(false);
        icons->setFlow(style_ == Style::List ? QListView::TopToBottom : QListView::LeftToRight);
        icons->setWrapping(true);
        break;
    case Style::Details:
        details_->setIconSize(QSize(16, 16));
        break;
    }
    icons->setMovement(QListView::Static);
    icons->setDragEnabled(true);
    icons->setDragDropMode(QAbstractItemView::DragOnly);
    icons->viewport()->setAcceptDrops(drops);
    stack_->setCurrentWidget(view());
}

QPixmap ListCtrl::itemPixmap(int row) const {
    const int side = style_ == Style::LargeIcons ? largeIconSize_ : 16;
    if (row < 0 || row >= count() || itemImage(row) < 0 || itemImage(row) >= int(images_.size()))
        return {};
    return images_[std::size_t(itemImage(row))].pixmap(side, side);
}

void ListCtrl::setLargeIconSize(int size) {
    largeIconSize_ = size;
    ApplyStyle();
}

void ListCtrl::setColumnTitle(int column, const QString& title) {
    if (model_)
        model_->setHeaderData(column, Qt::Horizontal, title);
}

void ListCtrl::insertColumn(int column, const QString& title, int width) {
    if (!model_)
        return;
    if (model_->columnCount() <= column)
        model_->setColumnCount(column + 1);
    model_->setHeaderData(column, Qt::Horizontal, title);
    setColumnWidth(column, width);
}

int ListCtrl::columnWidth(int column) const {
    return details_ ? static_cast<QTreeView*>(details_.data())->columnWidth(column) : 0;
}

void ListCtrl::setColumnWidth(int column, int width) {
    if (details_)
        static_cast<QTreeView*>(details_.data())->setColumnWidth(column, width);
}

int ListCtrl::addImage(const QImage& small, const QImage& large) {
    QIcon icon;
    if (!small.isNull())
        icon.addPixmap(QPixmap::fromImage(small));
    if (!large.isNull())
        icon.addPixmap(QPixmap::fromImage(large));
    images_.push_back(icon);
    return imageCount_++;
}

void ListCtrl::clearImages() {
    images_.clear();
    imageCount_ = 0;
}

int ListCtrl::insertItem(const QString& text, int image, void* data) {
    return insertItemAt(count(), text, image, data);
}

int ListCtrl::insertItemAt(int row, const QString& text, int image, void* data) {
    if (!model_)
        return -1;
    row = std::clamp(row, 0, model_->rowCount());
    QList<QStandardItem*> cells;
    auto* item = new QStandardItem(text);
    item->setData(QVariant::fromValue(data), kDataRole);
    item->setEditable(true);
    item->setData(image, kImageRole);
    item->setIcon(image >= 0 && image < imageCount_ ? images_[std::size_t(image)] : QIcon());
    cells.push_back(item);
    for (int column = 1; column < model_->columnCount(); ++column) {
        auto* cell = new QStandardItem;
        cell->setEditable(false);
        cells.push_back(cell);
    }
    model_->insertRow(row, cells);
    return row;
}

void ListCtrl::setItemText(int row, int column, const QString& text) {
    if (QStandardItem* item = model_ ? model_->item(row, column) : nullptr)
        item->setText(text);
}

QString ListCtrl::itemText(int row, int column) const {
    const QStandardItem* item = model_ ? model_->item(row, column) : nullptr;
    return item ? item->text() : QString();
}

int ListCtrl::itemImage(int row) const {
    const QStandardItem* item = model_ ? model_->item(row) : nullptr;
    return item ? item->data(kImageRole).toInt() : -1;
}

void ListCtrl::setItemImage(int row, int image) {
    QStandardItem* item = model_ ? model_->item(row) : nullptr;
    if (!item)
        return;
    item->setData(image, kImageRole);
    item->setIcon(image >= 0 && image < imageCount_ ? images_[std::size_t(image)] : QIcon());
}

void ListCtrl::setItemImages(const std::vector<std::pair<int, int>>& rowImages) {
    if (!model_)
        return;
    int first = count(), last = -1;
    {
        // Each row's own notice would make the hidden details view look the row up among all.
        const QSignalBlocker quiet(model_);
        for (const auto& [row, image] : rowImages) {
            QStandardItem* item = model_->item(row);
            if (!item)
                continue;
            item->setData(image, kImageRole);
            item->setIcon(image >= 0 && image < imageCount_ ? images_[std::size_t(image)] : QIcon());
            first = std::min(first, row);
            last = std::max(last, row);
        }
    }
    if (last >= 0)
        emit model_->dataChanged(model_->index(first, 0), model_->index(last, 0), {Qt::DecorationRole});
}

void* ListCtrl::itemData(int row) const {
    const QStandardItem* item = model_ ? model_->item(row) : nullptr;
    return item ? item->data(kDataRole).value<void*>() : nullptr;
}

void ListCtrl::setItemCut(int row, bool cut) {
    QStandardItem* item = model_ ? model_->item(row) : nullptr;
    if (!item)
        return;
    item->setData(cut, kCutRole);
    item->setForeground(cut ? stack_->palette().brush(QPalette::Disabled, QPalette::Text) : QBrush());
}

bool ListCtrl::isItemCut(int row) const {
    const QStandardItem* item = model_ ? model_->item(row) : nullptr;
    return item && item->data(kCutRole).toBool();
}

void ListCtrl::deleteItem(int row) {
    if (model_ && row >= 0 && row < model_->rowCount())
        model_->removeRow(row);
}

void ListCtrl::deleteAllItems() {
    if (model_)
        model_->removeRows(0, model_->rowCount());
}

int ListCtrl::count() const {
    return model_ ? model_->rowCount() : 0;
}

bool ListCtrl::isSelected(int row) const {
    // The icon styles select the name alone, the details style the whole row.
    return model_ && row >= 0 && details_->selectionModel()->isSelected(model_->index(row, 0));
}

void ListCtrl::select(int row, bool selected) {
    if (!model_ || row < 0 || row >= count())
        return;
    details_->selectionModel()->select(
        model_->index(row, 0),
        (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
}

std::vector<int> ListCtrl::selectedRows() const {
    std::vector<int> rows;
    if (!model_)
        return rows;
    for (int row = 0; row < count(); ++row)
        if (isSelected(row))
            rows.push_back(row);
    return rows;
}

int ListCtrl::focusedRow() const {
    return model_ ? details_->selectionModel()->currentIndex().row() : -1;
}

void ListCtrl::setFocusedRow(int row) {
    if (model_)
        details_->selectionModel()->setCurrentIndex(row >= 0 ? model_->index(row, 0) : QModelIndex(),
                                                    QItemSelectionModel::NoUpdate);
}

int ListCtrl::hitTest(const QPoint& point) const {
    const QModelIndex index = view() ? view()->indexAt(point) : QModelIndex();
    return index.isValid() ? index.row() : -1;
}

QRect ListCtrl::itemRect(int row) const {
    return model_ && row >= 0 ? view()->visualRect(model_->index(row, 0)) : QRect();
}

void ListCtrl::editLabel(int row) {
    if (!model_ || row < 0 || row >= count() || !OnBeginLabelEdit(row))
        return;
    allowEdit_ = true;
    view()->edit(model_->index(row, 0));
    if (!isEditingLabel())
        allowEdit_ = false;
}

bool ListCtrl::isEditingLabel() const {
    return editingRow_ >= 0;
}

} // namespace ui
