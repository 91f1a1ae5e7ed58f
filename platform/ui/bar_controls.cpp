/*
 * Builds the controls of a command bar: an edit with spin buttons, a combo box, a check box, a
 * label and a list box. Each stands in the bar as a widget action, and user input reaches the
 * control through hooks such as onSpin() or onSelectionChanged(). The edit and check box are made
 * in the constructor. The others are made by makeAction() when action() is first needed, which is
 * why their accessors call action() before returning a pointer. The list box waits longer still,
 * until its holder is measured or shown or the list itself is asked for.
 */
#include "platform/ui/bar_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>

namespace ui {

namespace {

// The widget action of a control: Qt shows the widget in the bar while the action stands on it
// and hides it when the action comes off.
QWidgetAction* widgetAction(QWidget* widget) {
    auto* action = new QWidgetAction(nullptr);
    // The action takes ownership of the widget, so deleting the action deletes the widget as well.
    action->setDefaultWidget(widget);
    return action;
}

QToolButton* spinButton(Qt::ArrowType arrow) {
    auto* button = new QToolButton;
    button->setArrowType(arrow);
    // Holding the arrow down repeats the click, and with it the step.
    button->setAutoRepeat(true);
    button->setFixedSize(14, 10);
    // An arrow that took the focus would make the edit lose it and run the focus-lost hook on a
    // mere step.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// ---- EditWindow

EditWindow::EditWindow() = default;
EditWindow::~EditWindow() = default;

void EditWindow::create(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    // This policy replaces Qt's own edit menu with a signal. Its position is relative to the edit,
    // while the hook gets screen coordinates.
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(edit, &QWidget::customContextMenuRequested, edit, [this, edit](const QPoint& at) {
        const QPoint global = edit->mapToGlobal(at);
        onContextMenu(global.x(), global.y());
    });
    attachWidget(edit, QStringLiteral("EDIT"));
}

// Null when no widget is attached or it is not a QLineEdit; the EditWindow methods below test for
// that.
QLineEdit* EditWindow::lineEdit() const {
    return qobject_cast<QLineEdit*>(widget());
}
QString EditWindow::editText() const {
    return lineEdit() ? lineEdit()->text() : QString();
}
void EditWindow::setEditText(const QString& text) {
    QLineEdit* e = lineEdit();
    if (!e)
        return;
    // setText() also clears the modified flag and the undo history.
    e->setText(text);
    // A value the program shows in a field nobody is typing in reads from its start: a long
    // number would otherwise show only its last digits.
    if (!e->hasFocus())
        e->home(false);
}
bool EditWindow::isModified() const {
    return lineEdit() && lineEdit()->isModified();
}
void EditWindow::setModified(bool modified) {
    if (QLineEdit* e = lineEdit())
        e->setModified(modified);
}
bool EditWindow::isReadOnly() const {
    // Without an edit the field counts as read-only, as nothing can be typed.
    return !lineEdit() || lineEdit()->isReadOnly();
}
void EditWindow::selectAll() {
    if (QLineEdit* e = lineEdit())
        e->selectAll();
}
void EditWindow::replaceSelection(const QString& text) {
    // With nothing selected, insert() puts the text at the cursor.
    if (QLineEdit* e = lineEdit())
        e->insert(text);
}
bool EditWindow::hasFocus() const {
    return lineEdit() && lineEdit()->hasFocus();
}

// ---- EditControl

// Focus, text and mouse events of the edit and its box become the control's hooks.
class EditControl::Events : public QObject {
public:
    explicit Events(EditControl* control) : control_(control) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusIn:
            // One filter watches both the edit and the box, so the source has to be checked.
            if (watched == control_->window_->lineEdit())
                control_->onFocusGained();
            break;
        case QEvent::FocusOut:
            if (watched == control_->window_->lineEdit()) {
                control_->onFocusLost();
                control_->onRedraw();
            }
            break;
        case QEvent::Leave:
            if (watched == control_->box_)
                control_->onRedraw();
            break;
        default:
            break;
        }
        // False passes the event on: the filter only observes, and its hooks run before the widget
        // handles the event.
        return false;
    }

private:
    EditControl* control_;
};

EditControl::EditControl(CommandBar* parent, unsigned id, int width, std::unique_ptr<EditWindow> window)
    : Control(parent, ControlType::Edit, id, widgetAction(new QWidget)), window_(std::move(window)),
      width_(width) {
    // A caller may pass its own EditWindow subclass; null gets the plain one.
    if (!window_)
        window_ = std::make_unique<EditWindow>();
    // The box was created inside the base initialiser, so the action is the way back to it.
    box_ = static_cast<QWidgetAction*>(action())->defaultWidget();
    window_->create(box_);
    QLineEdit* edit = window_->lineEdit();
    edit->setFixedWidth(width);
    up_ = spinButton(Qt::UpArrow);
    down_ = spinButton(Qt::DownArrow);
    auto* spins = new QVBoxLayout;
    spins->setContentsMargins(0, 0, 0, 0);
    spins->setSpacing(0);
    spins->addWidget(up_);
    spins->addWidget(down_);
    auto* row = new QHBoxLayout(box_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(edit);
    row->addLayout(spins);
    // With the box as context object, these connections end when it is deleted.
    QObject::connect(up_, &QToolButton::clicked, box_, [this] { onSpin(1); });
    QObject::connect(down_, &QToolButton::clicked, box_, [this] { onSpin(-1); });
    // textEdited stays silent for setText(), so values set by the program do not reach
    // onTextChanged().
    QObject::connect(edit, &QLineEdit::textEdited, box_, [this] { onTextChanged(); });
    auto* events = new Events(this);
    // As a child of the box, the filter is deleted together with the widgets it watches.
    events->setParent(box_);
    edit->installEventFilter(events);
    box_->installEventFilter(events);
}

EditControl::~EditControl() {
    // The edit window's widget goes with the box, which the action deletes.
    window_.reset();
}

void EditControl::setWidth(int width) {
    width_ = width;
    window_->lineEdit()->setFixedWidth(width);
}

bool EditControl::spinButtonsShown() const {
    // isHidden() reports an explicit hide, so the answer holds even while the bar is off screen,
    // when isVisible() would be false. One button speaks for both, since showSpinButtons()
    // switches them together.
    return !up_->isHidden();
}

void EditControl::showSpinButtons(bool show) {
    up_->setVisible(show);
    down_->setVisible(show);
}

bool EditControl::isSelected() const {
    return window_->hasFocus();
}

// ---- ComboBoxControl

ComboBoxControl::ComboBoxControl(CommandBar* parent, unsigned id, int width, bool editable,
                                 MakeComboBox makeCombo)
    : Control(parent, ControlType::ComboBox, id), makeCombo_(std::move(makeCombo)), width_(width),
      editable_(editable) {}

QComboBox* ComboBoxControl::comboBox() const {
    // The first call runs makeAction(), which sets combo_.
    action();
    return combo_;
}

QAction* ComboBoxControl::makeAction() {
    combo_ = makeCombo_ ? makeCombo_() : new QComboBox;
    // The factory serves once; dropping it releases whatever it captured.
    makeCombo_ = nullptr;
    combo_->setEditable(editable_);
    if (width_ > 0)
        combo_->setFixedWidth(width_);
    // activated comes only from a user's choice, so setting the index in code does not call the
    // hook.
    QObject::connect(combo_, &QComboBox::activated, combo_, [this] { onSelectionChanged(); });
    return widgetAction(combo_);
}

void ComboBoxControl::copyFrom(const Control& from) {
    Control::copyFrom(from);
    // A source of another kind gives only what the base class copies.
    const auto* other = dynamic_cast<const ComboBoxControl*>(&from);
    if (!other)
        return;
    const QComboBox* box = other->comboBox();
    QComboBox* combo = comboBox();
    // Clearing and refilling change the current item several times; listeners must not see those
    // steps.
    const QSignalBlocker block(combo);
    combo->setEditable(box->isEditable());
    // Equal limits mean a fixed width; otherwise the width is left as it is.
    if (box->minimumWidth() == box->maximumWidth())
        combo->setFixedWidth(box->maximumWidth());
    combo->clear();
    for (int i = 0; i < box->count(); ++i)
        combo->addItem(box->itemText(i), box->itemData(i));
    // The text of an editable combo may match no item, so the text is copied rather than the
    // index.
    if (combo->isEditable())
        combo->setEditText(box->currentText());
    else
        combo->setCurrentIndex(box->currentIndex());
}

// ---- CheckBoxControl

CheckBoxControl::CheckBoxControl(CommandBar* parent, unsigned id)
    : Control(parent, ControlType::CheckBox, id, widgetAction(new QCheckBox)) {
    box_ = static_cast<QCheckBox*>(static_cast<QWidgetAction*>(action())->defaultWidget());
    // clicked, unlike toggled, is not emitted when code changes the check state.
    QObject::connect(box_, &QCheckBox::clicked, box_, [this] { onToggled(); });
}

// ---- StaticControl

StaticControl::StaticControl(CommandBar* parent, unsigned id, unsigned iconId)
    : Control(parent, ControlType::Static, id), iconId_(iconId) {}

QLabel* StaticControl::label() const {
    action();
    return label_;
}

void StaticControl::setWidth(int pixels) {
    // Remembered as well, so a width set before the label exists is applied in makeAction().
    width_ = pixels;
    if (label_)
        label_->setFixedWidth(pixels);
}

void StaticControl::setIcon(const QIcon& icon) {
    // A null icon stores an empty pixmap rather than no value, so the label is actively cleared.
    pixmap_ = icon.isNull() ? QPixmap() : icon.pixmap(16, 16);
    if (label_)
        label_->setPixmap(*pixmap_);
}

QAction* StaticControl::makeAction() {
    label_ = new QLabel;
    label_->setAlignment(Qt::AlignCenter);
    // The default is a 24 by 24 square; a stored width of 60 then makes it 60 by 24.
    label_->setFixedSize(24, 24);
    if (width_ > 0)
        label_->setFixedWidth(width_);
    if (pixmap_)
        label_->setPixmap(*pixmap_);
    return widgetAction(label_);
}

// ---- ListBoxControl

// The control's widget: the list goes in when the menu sizes or shows it.
class ListBoxControl::Box : public QWidget {
public:
    explicit Box(const ListBoxControl& owner) : owner_(owner) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
    }
    QSize sizeHint() const override {
        // Building the list first lets the layout measure it instead of an empty box.
        owner_.listBox();
        return QWidget::sizeHint();
    }
    QSize minimumSizeHint() const override {
        owner_.listBox();
        return QWidget::minimumSizeHint();
    }

protected:
    void showEvent(QShowEvent* event) override {
        // Covers a box that is shown without having been measured.
        owner_.listBox();
        QWidget::showEvent(event);
    }

private:
    const ListBoxControl& owner_;
};

ListBoxControl::ListBoxControl(CommandBar* parent, unsigned id, int width)
    : Control(parent, ControlType::Static, id), width_(width) {}

QAction* ListBoxControl::makeAction() {
    box_ = new Box(*this);
    return widgetAction(box_);
}

QListWidget* ListBoxControl::listBox() const {
    if (list_)
        return list_;
    // Creates box_, which the list needs as its parent.
    action();
    list_ = new QListWidget(box_);
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    // Without tracking, itemEntered would come only while a mouse button is held.
    list_->setMouseTracking(true);
    list_->setFixedWidth(width_);
    // This accessor is const so that the box can call it through its const reference, but the
    // hooks and fitHeight() need a mutable control.
    auto* self = const_cast<ListBoxControl*>(this);
    QObject::connect(list_, &QListWidget::itemEntered, list_,
                     [self](QListWidgetItem* item) { self->onRowPointed(self->list_->row(item)); });
    QObject::connect(list_, &QListWidget::itemClicked, list_,
                     [self](QListWidgetItem* item) { self->onRowClicked(self->list_->row(item)); });
    box_->layout()->addWidget(list_);
    box_->setFocusProxy(list_);
    // Made while its box shows (a child made then is not shown with it).
    list_->show();
    // Applies the line limits, which setVisibleLines() could only store while there was no list.
    self->fitHeight();
    return list_;
}

void ListBoxControl::setVisibleLines(int minimum, int maximum) {
    minLines_ = minimum;
    maxLines_ = maximum;
    fitHeight();
}

void ListBoxControl::setTexts(const QStringList& texts) {
    // listBox() makes the list if needed, so list_ is valid from here on.
    listBox()->clear();
    list_->addItems(texts);
    fitHeight();
}

int ListBoxControl::selectedCount() const {
    // Before the list exists nothing can be selected, and asking does not build it.
    return list_ ? static_cast<int>(list_->selectedItems().size()) : 0;
}

void ListBoxControl::selectThrough(int row) {
    const QSignalBlocker quiet(listBox());
    // Rows up to and including `row` are selected and the rest cleared: 2 selects rows 0, 1 and 2,
    // and -1 clears all.
    for (int i = 0; i < list_->count(); ++i)
        list_->item(i)->setSelected(i <= row);
}

void ListBoxControl::closeMenu() {
    // Climbs to the nearest enclosing menu and closes that one; with no box or no menu above it,
    // nothing happens.
    for (QWidget* w = box_ ? box_->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            menu->close();
            return;
        }
}

void ListBoxControl::fitHeight() {
    if (!list_)
        return;
    // std::clamp requires the minimum not to exceed the maximum. With limits 3 and 8, one row
    // gives 3 lines and twenty give 8.
    const int lines = std::clamp(list_->count(), minLines_, maxLines_);
    // An empty list has no row to measure, so the font height plus 2 stands in.
    const int row = list_->count() > 0 ? list_->sizeHintForRow(0) : list_->fontMetrics().height() + 2;
    // The frame counts at top and bottom: 3 lines of 17 pixels with a frame of 1 give 53.
    list_->setFixedHeight(lines * row + 2 * list_->frameWidth());
}

} // namespace ui
