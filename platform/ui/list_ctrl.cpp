/*
 * A list control made of one model and one selection shared by two views on a stack: a list view
 * for the icon and list styles, a tree view for the details. Each view is made when its style is
 * first applied, so settings given earlier are kept and applied then. Changes go through ListCtrl
 * into ListModel, which tells the views; mouse, keys, drags and label edits come back from the
 * views to the owner's On... methods. Before create there is no model, and the item methods then
 * do nothing or answer empty, 0 or -1.
 */
#include "platform/ui/list_ctrl.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPixmap>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeView>

#include <algorithm>

namespace ui {

// The control's rows as the views see them. A folder lists thousands of rows: they are kept as
// plain records and answered when a view asks, not made into an item per cell.
class ListModel final : public QAbstractTableModel {
public:
    // The icon is a copy taken when the image was set, so painting needs no look into the image
    // list. The data pointer is the caller's and is not freed with the row.
    struct Row {
        QStringList texts; // from the first column on; missing ones are empty
        int image = -1;
        QIcon icon; // the image's picture when the row got it
        void* data = nullptr;
        bool cut = false;
    };

    ListModel(const ListCtrl& owner, QObject* parent) : QAbstractTableModel(parent), owner_(owner) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        // The rows form a flat table: a valid parent is a cell, and cells have no children.
        return parent.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(titles_.size());
    }
    // An index outside the rows or the titled columns gets an empty answer. Picture and hot-row
    // underline belong to column 0 alone, while the greyed text of a cut row covers all its
    // columns.
    QVariant data(const QModelIndex& index, int role) const override {
        const Row* row = Find(index.row());
        if (!row || index.column() < 0 || index.column() >= columnCount())
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return row->texts.value(index.column());
        case Qt::DecorationRole:
            return index.column() == 0 && !row->icon.isNull() ? QVariant(row->icon) : QVariant();
        case Qt::ForegroundRole:
            return row->cut ? QVariant(owner_.widget()->palette().brush(QPalette::Disabled, QPalette::Text))
                            : QVariant();
        case Qt::FontRole:
            return index.row() == owner_.hotRow() && index.column() == 0 ? QVariant(UnderlinedFont())
                                                                         : QVariant();
        default:
            return {};
        }
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // The invalid index stands for the empty space around the rows.
        if (!index.isValid())
            return Qt::ItemIsDropEnabled;
        const Qt::ItemFlags flags =
            Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
        // Only the label is edited in place.
        return index.column() == 0 ? flags | Qt::ItemIsEditable : flags;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < int(titles_.size()))
            return titles_[std::size_t(section)];
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    // Columns are added up to the one asked for: with two columns, a title for column 4 makes
    // five, and 2 and 3 stay untitled. Texts show only in columns that exist here.
    void setTitle(int column, const QString& title) {
        if (column < 0)
            return;
        if (column >= columnCount()) {
            beginInsertColumns({}, columnCount(), column);
            titles_.resize(std::size_t(column) + 1);
            endInsertColumns();
        }
        titles_[std::size_t(column)] = title;
        emit headerDataChanged(Qt::Horizontal, column, column);
    }

    // The pointer goes into the vector and holds only until rows are next inserted or removed.
    Row* Find(int row) { return row >= 0 && row < rowCount() ? &rows_[std::size_t(row)] : nullptr; }
    const Row* Find(int row) const {
        return row >= 0 && row < rowCount() ? &rows_[std::size_t(row)] : nullptr;
    }

    // The position must lie between 0 and the row count; the callers clamp it or pass the count.
    void Insert(int at, std::vector<Row> rows) {
        if (rows.empty())
            return;
        // Qt wants the last new row, not the one after it: two rows put at 3 are reported as 3 to
        // 4.
        beginInsertRows({}, at, at + int(rows.size()) - 1);
        const int added = int(rows.size());
        rows_.insert(rows_.begin() + at, std::make_move_iterator(rows.begin()),
                     std::make_move_iterator(rows.end()));
        // The widest row moves down with the rows below the insertion: with the widest at 5, two
        // rows put at 3 make it 7. This has to come before the new labels are compared, which may
        // name another row.
        if (widestRow_ >= at)
            widestRow_ += added;
        // The labels are measured before endInsertRows, so a view that asks for sizes on that
        // signal already gets the new widest label.
        for (int row = at; row < at + added; ++row)
            LabelChanged(row);
        endInsertRows();
    }
    void Remove(int first, int last) {
        if (first > last)
            return;
        beginRemoveRows({}, first, last);
        rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
        // An emptied list starts afresh with nothing to measure. Otherwise a widest row below the
        // gap moves up, from 7 to 4 when rows 2 to 4 go, and one inside the gap forces a new
        // measurement, as the runner-up is not known.
        if (rows_.empty())
            widestDirty_ = false, widestRow_ = -1, widest_ = -1;
        else if (widestRow_ > last)
            widestRow_ -= last - first + 1;
        else if (widestRow_ >= first)
            widestDirty_ = true;
        endRemoveRows();
    }
    // The views repaint the rows' cells of the column.
    void Changed(int first, int last, int column, const QList<int>& roles) {
        // An empty range arrives when setItemImages found none of its rows.
        if (first <= last)
            emit dataChanged(index(first, column), index(last, column), roles);
    }
    // The row with the widest label in the view's font; -1 without rows. Kept as rows come and
    // change while the style shows it, so no layout measures thousands of labels at once;
    // measured over every row only when the font changed, the widest row shrank or went, or the
    // labels changed in a style that does not show it.
    int WidestLabelRow(const QFont& font) const {
        // Widths measured in another font say nothing about this one.
        if (font != labelFont_) {
            labelFont_ = font;
            widestDirty_ = true;
        }
        if (widestDirty_) {
            widestRow_ = -1;
            // Starting at -1 lets even an empty label, 0 wide, win, so a list with rows always has
            // a widest row.
            widest_ = -1;
            widestDirty_ = false;
            for (int row = 0; row < rowCount(); ++row)
                Widen(row, LabelWidth(row));
        }
        return widestRow_;
    }
    // The row's label changed (or came): the widest label follows it.
    void LabelChanged(int row) const {
        // A full measurement is due anyway and will include this row.
        if (widestDirty_)
            return;
        // Nobody shows the widest label now, so measuring is put off until WidestLabelRow is
        // asked.
        if (!owner_.ShowsWidestLabel() || !owner_.icons_) {
            widestDirty_ = true;
            return;
        }
        if (const QFont& font = owner_.icons_->font(); font != labelFont_) {
            // Nothing measured yet in the old font: the new one costs nothing.
            if (widestRow_ >= 0) {
                widestDirty_ = true;
                return;
            }
            labelFont_ = font;
        }
        const int width = LabelWidth(row);
        // When the widest label shrinks another may now be wider: if it goes from 120 to 80 while
        // a second one has 100, only a pass over all rows can tell. A label that grows is simply
        // compared.
        if (row == widestRow_ && width < widest_)
            widestDirty_ = true;
        else
            Widen(row, width);
    }

private:
    int LabelWidth(int row) const {
        return QFontMetrics(labelFont_).horizontalAdvance(rows_[std::size_t(row)].texts.value(0));
    }
    void Widen(int row, int width) const {
        // On equal widths the row found first stays.
        if (width > widest_) {
            widest_ = width;
            widestRow_ = row;
        }
    }
    QFont UnderlinedFont() const {
        QFont font = owner_.view()->font();
        font.setUnderline(true);
        return font;
    }

    const ListCtrl& owner_;
    std::vector<Row> rows_;
    std::vector<QString> titles_;
    // The widest label and its row, measured in the label font.
    mutable QFont labelFont_;
    // While this is set, the row and width below are out of date. All are mutable because the
    // delegate asks for the widest row through const calls.
    mutable bool widestDirty_ = false;
    mutable int widestRow_ = -1;
    mutable int widest_ = -1;
};

// Labels laid out as a Windows list view shows them: under a large icon wrapped to two lines
// within the grid cell, beside a small one whole. Every row gets the same size, so the view
// lays out thousands of rows without asking each one, and a row's picture never changes it.
class ListItemDelegate final : public LabelEditDelegate {
public:
    static constexpr int kIconLabelLines = 2;

    ListItemDelegate(const ListCtrl& owner, QObject* parent, Started started, Finished finished)
        : LabelEditDelegate(parent, std::move(started), std::move(finished)), owner_(owner) {}

    // Details rows keep the usual size. The small and list styles measure the row with the widest
    // label in place of the one asked about, so every row gets a size that fits all labels. Large
    // icons measure one line and add the rest.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (owner_.style() == ListCtrl::Style::Details || !owner_.model_)
            return LabelEditDelegate::sizeHint(option, index);
        const bool large = owner_.style() == ListCtrl::Style::LargeIcons;
        const int widest = large ? -1 : owner_.model_->WidestLabelRow(option.font);
        QStyleOptionViewItem item = option;
        initStyleOption(&item, widest >= 0 ? owner_.model_->index(widest, 0) : index);
        // The view's picture size, not the row's: a smaller picture must not shrink the rows.
        item.features |= QStyleOptionViewItem::HasDecoration;
        item.decorationSize = option.decorationSize;
        // The row under the pointer is underlined; its font must not make a difference to the
        // size.
        item.font.setUnderline(false);
        if (large)
            item.text = QStringLiteral("X"); // one line; the others are added below
        const QWidget* widget = option.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &item, QSize(), widget);
        // With a one-line height of 60 and a font 15 high, two lines make 75.
        if (large)
            size = {option.rect.width(), size.height() + (kIconLabelLines - 1) * option.fontMetrics.height()};
        return size;
    }

private:
    const ListCtrl& owner_;
};

// Input on either view goes to the owner first.
template <class Base> class ListInputView : public Base {
public:
    explicit ListInputView(ListCtrl& owner) : owner_(owner) {}

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        const QPoint point = event->position().toPoint();
        // Qt's own double-click handling runs only when the owner did not take the click. Over
        // empty space the row is -1.
        if (!owner_.OnDoubleClick(owner_.hitTest(point), point))
            Base::mouseDoubleClickEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The view goes first, so OnClick sees the selection as the click has left it.
        Base::mouseReleaseEvent(event);
        const QPoint point = event->position().toPoint();
        if (event->button() == Qt::LeftButton)
            owner_.OnClick(owner_.hitTest(point), point);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        Base::mouseMoveEvent(event);
        if (owner_.hotTracking_)
            owner_.SetHotRow(owner_.hitTest(event->position().toPoint()));
    }
    bool viewportEvent(QEvent* event) override {
        // No move event comes once the pointer has left, so the hot row is cleared here.
        if (event->type() == QEvent::Leave && owner_.hotTracking_)
            owner_.SetHotRow(-1);
        if (event->type() == QEvent::ToolTip) {
            const QPoint point = static_cast<QHelpEvent*>(event)->pos();
            // The owner is asked over empty space too, with row -1; an empty answer leaves the
            // event to Qt.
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
        // A menu called by key has no row under a pointer, so it passes -1 and the flag, and the
        // owner can go by the selection.
        const bool keyboard = event->reason() == QContextMenuEvent::Keyboard;
        owner_.OnContextMenu(keyboard ? -1 : owner_.hitTest(event->pos()), event->globalPos(), keyboard);
    }
    // Qt's own drag is not started; the owner runs it. The point is where the pointer is now, in
    // viewport coordinates, not where the button went down.
    void startDrag(Qt::DropActions) override {
        const QModelIndex current = Base::currentIndex();
        if (current.isValid())
            owner_.OnBeginDrag(current.row(), Base::viewport()->mapFromGlobal(QCursor::pos()));
    }
    bool edit(const QModelIndex& index, QAbstractItemView::EditTrigger trigger, QEvent* event) override {
        // Edits start only while editLabel has opened this gate, so no key or click handled by Qt
        // opens an editor.
        if (!owner_.allowEdit_)
            return false;
        return Base::edit(index, trigger, event);
    }

private:
    ListCtrl& owner_;
};

ListCtrl::ListCtrl() = default;
ListCtrl::~ListCtrl() = default;

// Unlike a top-level window, the control needs a parent that already has a widget. Model,
// selection and views become children of the stack and go with it.
bool ListCtrl::create(Window* parent, unsigned controlId) {
    if (widget() || !parent || !parent->widget())
        return false;
    stack_ = new QStackedWidget(parent->widget());
    model_ = new ListModel(*this, stack_);
    // Column 0 has to exist before any row comes, since every lookup of a row's index goes through
    // it.
    model_->setTitle(0, QString());
    // One selection serves both views, so selected and focused rows outlast a change of style.
    selection_ = new QItemSelectionModel(model_, stack_);
    // Moving the focus changes two rows, so both the old and the new one are reported.
    QObject::connect(selection_, &QItemSelectionModel::currentChanged, stack_,
                     [this](const QModelIndex& current, const QModelIndex& previous) {
                         if (previous.isValid())
                             OnItemChanged(previous.row());
                         if (current.isValid())
                             OnItemChanged(current.row());
                     });
    QObject::connect(selection_, &QItemSelectionModel::selectionChanged, stack_,
                     [this](const QItemSelection& selected, const QItemSelection&) {
                         // A selected details row brings one index per column; the test for column
                         // 0 turns four of them into one call. Rows that lose their selection are
                         // not reported here.
                         for (const QModelIndex& index : selected.indexes())
                             if (index.column() == 0)
                                 OnItemChanged(index.row());
                     });
    setControlId(controlId);
    attachWidget(stack_, QStringLiteral("SysListView32"));
    ApplyStyle();
    return true;
}

QAbstractItemView* ListCtrl::MakeIcons() {
    auto* icons = new ListInputView<QListView>(*this);
    // The view then asks for the size of one item only, which relies on ListItemDelegate giving
    // every row the same size.
    icons->setUniformItemSizes(true);
    // Thousands of rows are laid out a share at a time, so the window keeps answering.
    icons->setLayoutMode(QListView::Batched);
    icons->setBatchSize(500);
    icons->setResizeMode(QListView::Adjust);
    icons->setMovement(QListView::Static);
    AddView(icons, new ListItemDelegate(*this, icons, LabelEditStarted(), LabelEditFinished()));
    return icons;
}

QAbstractItemView* ListCtrl::MakeDetails() {
    auto* details = new ListInputView<QTreeView>(*this);
    details->setRootIsDecorated(false);
    details->setUniformRowHeights(true);
    details->setItemsExpandable(false);
    details->header()->setSectionsClickable(false);
    details->header()->setStretchLastSection(false);
    AddView(details, new LabelEditDelegate(details, LabelEditStarted(), LabelEditFinished()));
    // The widths given before the view was made are no one's resizing.
    for (const auto& [column, width] : columnWidths_)
        details->setColumnWidth(column, width);
    // From now on the view itself holds the widths, and columnWidth asks it.
    columnWidths_.clear();
    QObject::connect(details->header(), &QHeaderView::sectionResized, stack_,
                     [this](int column, int, int width) { OnColumnResized(column, width); });
    return details;
}

void ListCtrl::AddView(QAbstractItemView* view, QAbstractItemDelegate* delegate) {
    view->setItemDelegate(delegate);
    view->setModel(model_);
    // Must follow setModel, which gives the view a selection model of its own.
    view->setSelectionModel(selection_);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setDragEnabled(true);
    view->setDragDropMode(QAbstractItemView::DragOnly);
    view->viewport()->setMouseTracking(hotTracking_);
    stack_->addWidget(view);
    // Run last, so a caller's setup can override what was set above.
    for (const auto& setup : viewSetups_)
        setup(*view);
}

LabelEditDelegate::Started ListCtrl::LabelEditStarted() {
    // The delegate calls this as it makes the editor; a row of 0 or more is how isEditingLabel
    // knows an edit is running.
    return [this](const QModelIndex& index) { editingRow_ = index.row(); };
}

LabelEditDelegate::Finished ListCtrl::LabelEditFinished() {
    return [this](const QModelIndex& index, const QString& text) {
        // The gate is closed and the row cleared before the owner is told, so OnEndLabelEdit may
        // start another edit. If the edited row was removed meanwhile the index is invalid and the
        // owner is not called.
        allowEdit_ = false;
        editingRow_ = -1;
        if (index.isValid())
            OnEndLabelEdit(index.row(), text);
    };
}

void ListCtrl::forEachView(const std::function<void(QAbstractItemView&)>& setup) {
    // Kept as well as run, because a view of the other kind may only be made later.
    viewSetups_.push_back(setup);
    for (QAbstractItemView* made : {icons_.data(), details_.data()})
        if (made)
            setup(*made);
}

QAbstractItemView* ListCtrl::view() const {
    return style_ == Style::Details ? details_ : icons_;
}

// Before create only the style is remembered; create then applies it.
void ListCtrl::setStyle(Style style) {
    style_ = style;
    ApplyStyle();
}

void ListCtrl::ApplyStyle() {
    if (!stack_)
        return;
    if (style_ == Style::Details) {
        if (!details_)
            details_ = MakeDetails();
        details_->setIconSize(QSize(16, 16));
        stack_->setCurrentWidget(details_);
        return;
    }
    if (!icons_)
        icons_ = MakeIcons();
    auto* icons = static_cast<QListView*>(icons_.data());
    // The list view's modes switch its own dragging and drops off; the control runs both itself.
    const bool drops = icons->viewport()->acceptDrops();
    // Large icons stand in fixed cells: a 48-pixel picture with a font 16 high gives a cell of
    // max(96, 80) = 96 by 48 + 32 + 12 = 92.
    if (style_ == Style::LargeIcons) {
        icons->setViewMode(QListView::IconMode);
        icons->setIconSize(QSize(largeIconSize_, largeIconSize_));
        // Room for the picture and two lines of label.
        icons->setGridSize(
            QSize(std::max(96, largeIconSize_ + 32),
                  largeIconSize_ + ListItemDelegate::kIconLabelLines * icons->fontMetrics().height() + 12));
        icons->setWordWrap(true);
    } else {
        icons->setViewMode(QListView::ListMode);
        icons->setIconSize(QSize(16, 16));
        // An empty grid size turns the grid off, so the items take the delegate's size.
        icons->setGridSize(QSize());
        icons->setWordWrap(false);
        // The list style fills a column downwards before starting the next; small icons fill a row
        // first.
        icons->setFlow(style_ == Style::List ? QListView::TopToBottom : QListView::LeftToRight);
        icons->setWrapping(true);
    }
    icons->setMovement(QListView::Static);
    icons->setDragEnabled(true);
    icons->setDragDropMode(QAbstractItemView::DragOnly);
    icons->viewport()->setAcceptDrops(drops);
    stack_->setCurrentWidget(icons);
}

// Taken from the current image list by the row's number, not from the icon the row keeps, so it is
// empty once the images are cleared.
QPixmap ListCtrl::itemPixmap(int row) const {
    const int side = style_ == Style::LargeIcons ? largeIconSize_ : 16;
    if (row < 0 || row >= count() || itemImage(row) < 0 || itemImage(row) >= int(images_.size()))
        return {};
    return images_[std::size_t(itemImage(row))].pixmap(side, side);
}

void ListCtrl::setLargeIconSize(int size) {
    largeIconSize_ = size;
    // Applied again because the grid cell depends on the picture size.
    ApplyStyle();
}

void ListCtrl::setColumnTitle(int column, const QString& title) {
    if (model_)
        model_->setTitle(column, title);
}

// Gives the column at this index its title and width, adding columns up to it when they are
// missing. Columns already there are not shifted.
void ListCtrl::insertColumn(int column, const QString& title, int width) {
    if (!model_)
        return;
    model_->setTitle(column, title);
    setColumnWidth(column, width);
}

// Until the details view exists this answers the width given earlier, or 0 for a column without
// one.
int ListCtrl::columnWidth(int column) const {
    if (details_)
        return static_cast<QTreeView*>(details_.data())->columnWidth(column);
    const auto given = columnWidths_.find(column);
    return given != columnWidths_.end() ? given->second : 0;
}

void ListCtrl::setColumnWidth(int column, int width) {
    if (details_)
        static_cast<QTreeView*>(details_.data())->setColumnWidth(column, width);
    else if (stack_)
        columnWidths_[column] = width;
}

// Both pictures go into one icon, which picks by the size asked for. Even two null images use up a
// number, so the numbers of later images do not depend on them.
int ListCtrl::addImage(const QImage& small, const QImage& large) {
    QIcon icon;
    if (!small.isNull())
        icon.addPixmap(QPixmap::fromImage(small));
    if (!large.isNull())
        icon.addPixmap(QPixmap::fromImage(large));
    images_.push_back(icon);
    return imageCount_++;
}

// Rows keep the number and the picture they have; new images count from 0 again, so the rows need
// their images set anew.
void ListCtrl::clearImages() {
    images_.clear();
    imageCount_ = 0;
}

QIcon ListCtrl::Icon(int image) const {
    return image >= 0 && image < imageCount_ ? images_[std::size_t(image)] : QIcon();
}

int ListCtrl::insertItem(const QString& text, int image, void* data) {
    return insertItemAt(count(), text, image, data);
}

int ListCtrl::insertItemAt(int row, const QString& text, int image, void* data) {
    if (!model_)
        return -1;
    // A position out of range is moved to the nearest end: 99 in a list of five rows becomes 5, a
    // negative one 0. The row really used is returned.
    row = std::clamp(row, 0, count());
    std::vector<ListModel::Row> rows(1);
    rows.front() = ListModel::Row{{text}, image, Icon(image), data, false};
    model_->Insert(row, std::move(rows));
    return row;
}

void ListCtrl::appendItems(std::vector<NewItem> items) {
    if (!model_)
        return;
    std::vector<ListModel::Row> rows;
    rows.reserve(items.size());
    for (NewItem& item : items)
        rows.push_back({std::move(item.texts), item.image, Icon(item.image), item.data, item.cut});
    // The whole batch goes in as one insertion, so the views are told once and not once per row.
    model_->Insert(count(), std::move(rows));
}

void ListCtrl::setItemText(int row, int column, const QString& text) {
    ListModel::Row* found = model_ ? model_->Find(row) : nullptr;
    if (!found || column < 0 || column >= model_->columnCount())
        return;
    // A row holds only the texts it was given: setting column 3 of a row with one text makes the
    // list four long, with empty ones between.
    if (found->texts.size() <= column)
        found->texts.resize(column + 1);
    found->texts[column] = text;
    model_->Changed(row, row, column, {Qt::DisplayRole, Qt::EditRole});
    if (column == 0)
        model_->LabelChanged(row);
}

QString ListCtrl::itemText(int row, int column) const {
    const ListModel::Row* found = model_ ? model_->Find(row) : nullptr;
    return found ? found->texts.value(column) : QString();
}

int ListCtrl::itemImage(int row) const {
    const ListModel::Row* found = model_ ? model_->Find(row) : nullptr;
    return found ? found->image : -1;
}

void ListCtrl::setItemImage(int row, int image) {
    setItemImages({{row, image}});
}

// The changes are reported as one span: rows 3 and 40 repaint 3 to 40 with a single signal. Rows
// that do not exist are skipped, and for a row named twice the last image stays.
void ListCtrl::setItemImages(const std::vector<std::pair<int, int>>& rowImages) {
    if (!model_)
        return;
    int first = count(), last = -1;
    for (const auto& [row, image] : rowImages) {
        ListModel::Row* found = model_->Find(row);
        if (!found)
            continue;
        found->image = image;
        found->icon = Icon(image);
        first = std::min(first, row);
        last = std::max(last, row);
    }
    model_->Changed(first, last, 0, {Qt::DecorationRole});
}

void* ListCtrl::itemData(int row) const {
    const ListModel::Row* found = model_ ? model_->Find(row) : nullptr;
    return found ? found->data : nullptr;
}

void ListCtrl::setItemCut(int row, bool cut) {
    ListModel::Row* found = model_ ? model_->Find(row) : nullptr;
    if (!found)
        return;
    found->cut = cut;
    model_->Changed(row, row, 0, {Qt::ForegroundRole});
}

bool ListCtrl::isItemCut(int row) const {
    const ListModel::Row* found = model_ ? model_->Find(row) : nullptr;
    return found && found->cut;
}

// The row's data pointer is dropped, not freed; a caller that owns the data must fetch it first.
void ListCtrl::deleteItem(int row) {
    if (model_ && row >= 0 && row < count())
        model_->Remove(row, row);
}

void ListCtrl::deleteAllItems() {
    // For an empty list the range is 0 to -1, which Remove ignores.
    if (model_)
        model_->Remove(0, count() - 1);
}

int ListCtrl::count() const {
    return model_ ? model_->rowCount() : 0;
}

bool ListCtrl::isSelected(int row) const {
    // The icon styles select the name alone, the details style the whole row.
    return model_ && row >= 0 && selection_->isSelected(model_->index(row, 0));
}

void ListCtrl::select(int row, bool selected) {
    if (!model_ || row < 0 || row >= count())
        return;
    // Only this row changes and the others keep their state; the Rows flag takes in all its
    // columns, as a click in the details would.
    selection_->select(model_->index(row, 0),
                       (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                           QItemSelectionModel::Rows);
}

std::vector<int> ListCtrl::selectedRows() const {
    std::vector<int> rows;
    if (!model_)
        return rows;
    // Going through the rows in order gives them ascending, whatever order they were selected in.
    for (int row = 0; row < count(); ++row)
        if (isSelected(row))
            rows.push_back(row);
    return rows;
}

int ListCtrl::focusedRow() const {
    return model_ ? selection_->currentIndex().row() : -1;
}

void ListCtrl::setFocusedRow(int row) {
    // NoUpdate moves the focus and leaves the selection alone; a negative row takes the focus
    // away.
    if (model_)
        selection_->setCurrentIndex(row >= 0 ? model_->index(row, 0) : QModelIndex(),
                                    QItemSelectionModel::NoUpdate);
}

// The point is in the viewport's coordinates of the view now shown; -1 means no row there.
int ListCtrl::hitTest(const QPoint& point) const {
    const QModelIndex index = view() ? view()->indexAt(point) : QModelIndex();
    return index.isValid() ? index.row() : -1;
}

QRect ListCtrl::itemRect(int row) const {
    return model_ && row >= 0 ? view()->visualRect(model_->index(row, 0)) : QRect();
}

// The owner can refuse through OnBeginLabelEdit before anything opens. edit() makes the editor
// during the call, which sets editingRow_; if none came up the gate is shut at once, else
// LabelEditFinished shuts it when the editor closes.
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

void ListCtrl::setHotTracking(bool on) {
    hotTracking_ = on;
    // A view made later gets the setting from hotTracking_ in AddView.
    for (QAbstractItemView* made : {icons_.data(), details_.data()})
        if (made)
            made->viewport()->setMouseTracking(on);
    if (!on)
        SetHotRow(-1);
}

void ListCtrl::SetHotRow(int row) {
    if (!model_)
        return;
    const int hot = hotRow();
    const int next = model_->Find(row) ? row : -1;
    // Moving about within one row repaints nothing.
    if (hot == next)
        return;
    // Set before the rows are reported, since the model decides on the underline by the hot row
    // when the views ask again. A persistent index follows its row when others are inserted or
    // removed.
    hot_ = next >= 0 ? QPersistentModelIndex(model_->index(next, 0)) : QPersistentModelIndex();
    for (int changed : {hot, next})
        model_->Changed(changed, changed, 0, {Qt::FontRole});
    if (next >= 0)
        view()->viewport()->setCursor(Qt::PointingHandCursor);
    else
        view()->viewport()->unsetCursor();
}

} // namespace ui
