#include "platform/ui/owner_draw_combo.h"

#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace ui {

namespace {

class ListItemDelegate : public QStyledItemDelegate {
public:
    explicit ListItemDelegate(ComboBoxList* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Only an item that is there, drawn whole or selected.
        if (!index.isValid())
            return;
        painter->save();
        ComboBoxList::prepareItem(*painter, option.rect, option.palette,
                                  option.state.testFlag(QStyle::State_Selected));
        list_->drawItem(*painter, option.rect, index.row());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(list_->itemHeight());
        return size;
    }

private:
    ComboBoxList* list_;
};

class PainterList : public ComboBoxList {
public:
    PainterList(OwnerDrawComboBox::ItemPainter painter, int itemHeight)
        : ComboBoxList(itemHeight), painter_(std::move(painter)) {}
    void drawItem(QPainter& painter, const QRect& rect, int item) const override {
        painter_(painter, rect, item);
    }

private:
    OwnerDrawComboBox::ItemPainter painter_;
};

} // namespace

ComboBoxList::ComboBoxList() : ComboBoxList(18) {}

ComboBoxList::ComboBoxList(int itemHeight) : itemHeight_(itemHeight) {
    setItemDelegate(new ListItemDelegate(this));
    setUniformItemSizes(true);
}

OwnerDrawComboBox* ComboBoxList::combo() const {
    // The combo's popup holds the list; the popup is the combo's child.
    for (QObject* up = parent(); up; up = up->parent())
        if (auto* box = dynamic_cast<OwnerDrawComboBox*>(up))
            return box->list() == this ? box : nullptr;
    return nullptr;
}

void ComboBoxList::prepareItem(QPainter& painter, const QRect& rect, const QPalette& palette, bool selected) {
    painter.fillRect(rect, palette.color(selected ? QPalette::Highlight : QPalette::Base));
    painter.setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter.setBackgroundMode(Qt::TransparentMode);
}

OwnerDrawComboBox::OwnerDrawComboBox(QWidget* parent) : QComboBox(parent) {}

bool OwnerDrawComboBox::hasPopup() const {
    // Qt makes the popup, a frame of the combo's own, when its view is first read or dropped.
    const QList<QFrame*> frames = findChildren<QFrame*>(Qt::FindDirectChildrenOnly);
    return std::ranges::any_of(frames, [this](const QFrame* frame) { return frame != list_; });
}

void OwnerDrawComboBox::setList(ComboBoxList* list) {
    clear();
    if (hasPopup()) {
        if (list_ != view())
            delete list_; // still waiting inside the combo: the popup holds Qt's own list
        setView(list);    // deletes the list the popup had
    } else {
        // The popup that holds a list costs a combo more than all else: it is made when it first
        // drops down. Until then the list waits hidden inside the combo, so that it finds it.
        delete list_;
        list->setParent(this);
        list->hide();
    }
    list_ = list;
    list->fillItems();
    setCurrentIndex(-1);
}

ComboBoxList* OwnerDrawComboBox::list() const {
    return list_;
}

void OwnerDrawComboBox::showPopup() {
    if (list_ && view() != list_) {
        setView(list_);
        list_->show(); // with its popup
    }
    QComboBox::showPopup();
}

void OwnerDrawComboBox::setItemPainter(ItemPainter painter, int itemHeight) {
    setList(new PainterList(std::move(painter), itemHeight));
}

void OwnerDrawComboBox::paintEvent(QPaintEvent* event) {
    const ComboBoxList* drawn = list();
    if (!drawn || isEditable())
        return QComboBox::paintEvent(event);
    QStylePainter frame(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    frame.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0)
        return;
    // The edit part shows the selected item as its list draws it.
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    QPainter painter(this);
    ComboBoxList::prepareItem(painter, field, palette(), false);
    drawn->drawItem(painter, field, currentIndex());
}

} // namespace ui
