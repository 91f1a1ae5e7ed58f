#pragma once
// Controls of a command bar that show a widget: an edit with spin buttons, a combo box, a check
// box and a static icon. Each lives in one bar; the widget follows the control on and off it.

#include "platform/ui/command_bars.h"

#include <QPixmap>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;
class QWidget;

namespace ui {

// The edit window of an edit control: a single-line edit whose keys pass PreTranslateMessage.
class EditWindow : public Window {
public:
    EditWindow();
    ~EditWindow() override;

    QLineEdit* lineEdit() const;
    QString editText() const;
    void setEditText(const QString& text);
    bool isModified() const;
    void setModified(bool modified);
    bool isReadOnly() const;
    void selectAll();
    void replaceSelection(const QString& text);
    bool hasFocus() const;

    // Right click in the edit, at global screen coordinates.
    virtual void onContextMenu(int x, int y) {}

private:
    friend class EditControl;
    void create(QWidget* parent);
};

class EditControl : public Control {
public:
    // The control takes the edit window (a plain one when null).
    EditControl(CommandBar* parent, unsigned id, int width, std::unique_ptr<EditWindow> window = nullptr);
    ~EditControl() override;

    EditWindow* editWindow() const { return window_.get(); }
    QString editText() const { return window_->editText(); }
    void setEditText(const QString& text) { window_->setEditText(text); }
    int width() const { return width_; }
    void setWidth(int width);
    bool spinButtonsShown() const;
    void showSpinButtons(bool show);
    // True while the user works this control: its edit has the focus. A pointer left resting on
    // it does not count, or Enter would commit nothing until the pointer moved away.
    bool isSelected() const;

protected:
    // A spin-button press: +1 up, -1 down.
    virtual void onSpin(int steps) {}
    virtual void onFocusGained() {}
    virtual void onFocusLost() {}
    virtual void onTextChanged() {}
    // After the control changed or the user left it: what a repaint would show.
    virtual void onRedraw() {}

private:
    class Events;
    std::unique_ptr<EditWindow> window_;
    QWidget* box_; // the edit and its spin buttons; the action owns it
    QToolButton* up_;
    QToolButton* down_;
    int width_;
};

// Its combo box is made when first needed (placed on a shown bar, or read): the main bar's
// hidden tabs hold combo boxes most sessions never show.
class ComboBoxControl : public Control {
public:
    using MakeComboBox = std::function<QComboBox*()>;
    // The control makes its combo box with the factory (an owner-drawn one, say), a plain one
    // without.
    ComboBoxControl(CommandBar* parent, unsigned id, int width, bool editable = false,
                    MakeComboBox makeCombo = nullptr);
    QComboBox* comboBox() const;
    // Also its width, whether it takes typing, its entries and its text.
    void copyFrom(const Control& from) override;

protected:
    // The user picked an entry; by default the control executes (WM_COMMAND with its id).
    virtual void onSelectionChanged() { onExecute(); }
    QAction* makeAction() override;

private:
    MakeComboBox makeCombo_;
    int width_;
    bool editable_;
    QComboBox* combo_ = nullptr; // the action owns it
};

class CheckBoxControl : public Control {
public:
    CheckBoxControl(CommandBar* parent, unsigned id);
    QCheckBox* checkBox() const { return box_; }

protected:
    virtual void onToggled() { onExecute(); }

private:
    QCheckBox* box_;
};

// A label that shows an icon and takes no input. Its label is made when first needed (placed on
// a shown bar, or read): most stand in popups never opened.
class StaticControl : public Control {
public:
    StaticControl(CommandBar* parent, unsigned id, unsigned iconId);
    unsigned iconId() const { return iconId_; }
    QLabel* label() const;
    // Its width in pixels (0: the width of an icon).
    void setWidth(int pixels);
    // Shows the icon (a null icon shows nothing).
    void setIcon(const QIcon& icon);

protected:
    QAction* makeAction() override;

private:
    unsigned iconId_;
    int width_ = 0;
    std::optional<QPixmap> pixmap_; // what the label shows, once given
    QLabel* label_ = nullptr;       // the action owns it
};

// A list of texts in a bar or a popup: pointing at a line and clicking it reach the owner. Its
// widget is made when first needed (placed on a shown bar, or read), and its list widget when
// that is sized, shown, filled or read, as most popups are never opened.
class ListBoxControl : public Control {
public:
    ListBoxControl(CommandBar* parent, unsigned id, int width);
    QListWidget* listBox() const;
    // The list is as high as its lines, within these counts.
    void setVisibleLines(int minimum, int maximum);
    void setTexts(const QStringList& texts);
    int selectedCount() const;
    // Selects the lines from the first to that one, and no other.
    void selectThrough(int row);
    // Closes the popup the list stands in.
    void closeMenu();

protected:
    virtual void onRowPointed(int) {}
    virtual void onRowClicked(int) { onExecute(); }
    QAction* makeAction() override;

private:
    class Box;
    void fitHeight();
    QWidget* box_ = nullptr; // the action owns it
    mutable QListWidget* list_ = nullptr;
    int width_;
    int minLines_ = 1;
    int maxLines_ = 20;
};

} // namespace ui
