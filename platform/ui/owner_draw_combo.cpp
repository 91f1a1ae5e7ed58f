#include "platform/ui/owner_draw_combo.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace ui {

namespace {

class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    explicit OwnerDrawDelegate(OwnerDrawComboBox* combo) : QStyledItemDelegate(combo), combo_(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (!index.isValid() || !combo_->itemPainter())
            return QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        OwnerDrawComboBox::prepareItem(*painter, option.rect, option.palette,
                                       option.state.testFlag(QStyle::State_Selected));
        combo_->itemPainter()(*painter, option.rect, index.row());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(combo_->itemHeight());
        return size;
    }

private:
    OwnerDrawComboBox* combo_;
};

} // namespace

OwnerDrawComboBox::OwnerDrawComboBox(QWidget* parent) : QComboBox(parent) {}

void OwnerDrawComboBox::setItemPainter(ItemPainter painter, int itemHeight) {
    painter_ = std::move(painter);
    itemHeight_ = itemHeight;
    setItemDelegate(new OwnerDrawDelegate(this));
}

void OwnerDrawComboBox::prepareItem(QPainter& painter, const QRect& rect, const QPalette& palette,
                                    bool selected) {
    painter.fillRect(rect, palette.color(selected ? QPalette::Highlight : QPalette::Base));
    painter.setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter.setBackgroundMode(Qt::TransparentMode);
}

void OwnerDrawComboBox::paintEvent(QPaintEvent* event) {
    if (!painter_ || isEditable())
        return QComboBox::paintEvent(event);
    QStylePainter frame(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    frame.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0)
        return;
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    QPainter painter(this);
    prepareItem(painter, field, palette(), false);
    painter_(painter, field, currentIndex());
}

} // namespace ui
