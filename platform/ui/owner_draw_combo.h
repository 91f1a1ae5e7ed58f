#pragma once
// A combo box whose drop-down list is an object of its own: the list window, and, for an
// owner-drawn list, the painting of its items and of a list-only combo's edit part. The system
// panel's selection controls show layer states, line samples and arrow pictures this way.

#include <QComboBox>
#include <QListView>

#include <functional>

namespace ui {

class OwnerDrawComboBox;

// The list a combo drops down: a popup list window. A class of list paints its items and may
// bring them; the combo it is given to owns it.
class ComboBoxList : public QListView {
public:
    ComboBoxList();
    // The combo the list drops from; null until a combo takes it.
    OwnerDrawComboBox* combo() const;
    int itemHeight() const { return itemHeight_; }

    // Paints item `item` into rect; the painter's pen is already the item's text colour and the
    // background is filled.
    virtual void drawItem(QPainter& painter, const QRect& rect, int item) const = 0;

    // Fills the background of an item and sets the pen, as the list and the edit part show it.
    static void prepareItem(QPainter& painter, const QRect& rect, const QPalette& palette, bool selected);

protected:
    explicit ComboBoxList(int itemHeight);
    // The combo has just taken the list: a list filled at construction adds its items here.
    virtual void fillItems() {}

private:
    friend class OwnerDrawComboBox;
    int itemHeight_ = 18;
};

class OwnerDrawComboBox : public QComboBox {
public:
    using ItemPainter = std::function<void(QPainter& painter, const QRect& rect, int item)>;

    explicit OwnerDrawComboBox(QWidget* parent = nullptr);
    // Takes the list in place of the one it had, which is deleted with the items it showed; the
    // new list brings its own.
    void setList(ComboBoxList* list);
    // The owner-drawn list, null while the combo drops Qt's own. It stands in the combo's view
    // from the first drop down (or from the list given after the view was read).
    ComboBoxList* list() const;
    // An owner-drawn list that paints with the function.
    void setItemPainter(ItemPainter painter, int itemHeight = 18);

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool hasPopup() const;
    ComboBoxList* list_ = nullptr;
};

} // namespace ui
