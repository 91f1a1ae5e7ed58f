#pragma once
// A combo box whose owner paints its list items and, for a list-only combo, its edit part: the
// selection controls of the system panel show layer states, line samples and arrow pictures.

#include <QComboBox>

#include <functional>

namespace ui {

class OwnerDrawComboBox : public QComboBox {
public:
    // Paints item `item` into rect; the painter's pen is already the item's text colour and the
    // background is filled.
    using ItemPainter = std::function<void(QPainter& painter, const QRect& rect, int item)>;

    explicit OwnerDrawComboBox(QWidget* parent = nullptr);
    void setItemPainter(ItemPainter painter, int itemHeight = 18);
    const ItemPainter& itemPainter() const { return painter_; }
    int itemHeight() const { return itemHeight_; }

    // Fills the background of an item and sets the pen, as the list and the edit part show it.
    static void prepareItem(QPainter& painter, const QRect& rect, const QPalette& palette, bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ItemPainter painter_;
    int itemHeight_ = 18;
};

} // namespace ui
