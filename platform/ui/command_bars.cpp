/*
 * Ties command bars to Qt widgets: a control wraps a QAction, a bar owns controls and shows their
 * actions on a toolbar, menu bar or menu, and a collection owns the bars of one frame. A click
 * goes from the action through onExecute to the site as a command message; enabled, checked and
 * text state comes back through updateControls, which asks the site about each id and applies the
 * answer. Menus, actions and whole lists of controls may be made only when needed, so methods that
 * work on the complete list call fill first.
 */
#include "platform/ui/command_bars.h"

#include "platform/ui/command_ids.h"
#include "platform/ui/command_update.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/message_loop.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace ui {

namespace {

// Hands a left double click on a control's button to the control. A handled one leaves the
// button up, so the release that follows is no second click. The watch lives as long as the
// control's action, so it never outlives the control.
class DoubleClickWatch : public QObject {
public:
    DoubleClickWatch(Control& control, QObject* owner) : QObject(owner), control_(control) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // onDoubleClick stands last in the test because calling it does the control's work; it
        // must run for a left double click and nothing else.
        if (event->type() != QEvent::MouseButtonDblClick ||
            static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || !control_.onDoubleClick())
            return false;
        if (auto* button = qobject_cast<QToolButton*>(watched))
            button->setDown(false);
        return true;
    }

private:
    Control& control_;
};

// Where a window of that place and size stands whole on the screen (its top left when it is
// larger than the screen).
QPoint OnScreen(const QRect& window, const QScreen* screen) {
    if (!screen)
        return window.topLeft();
    const QRect area = screen->availableGeometry();
    // On an area of 0 to 1919, a window at 1800 that is 300 wide moves to 1620. One 2000 wide
    // would get -80, and the outer max puts it at 0, so the top left stays visible. The + 1 is
    // there because QRect::right() is the last pixel inside.
    return {std::max(area.left(), std::min(window.left(), area.right() + 1 - window.width())),
            std::max(area.top(), std::min(window.top(), area.bottom() + 1 - window.height()))};
}

void WatchDoubleClicks(Control& control, QToolButton& button) {
    const char* const kWatched = "ostrelDoubleClickWatched";
    // applyStyle comes here again for each change of style or height; a second watch on the same
    // button would ask the control twice about one double click.
    if (button.property(kWatched).toBool())
        return;
    button.setProperty(kWatched, true);
    // The watch goes with its button: the bar makes a new one each time the control is placed.
    button.installEventFilter(new DoubleClickWatch(control, &button));
}

} // namespace

// ---- Control

Control::Control(CommandBar* parent, ControlType type, unsigned id) : Control(parent, type, id, nullptr) {}

// An action passed in is wired at once and belongs to the control from then on; without one,
// action() makes it later. The popup types get their bar here, sharing the parent's owner, so they
// need a parent.
Control::Control(CommandBar* parent, ControlType type, unsigned id, QAction* action)
    : parent_(parent), type_(type), id_(id), action_(action) {
    if (type == ControlType::Popup || type == ControlType::SplitButtonPopup) {
        popup_ = std::make_unique<CommandBar>(parent->owner(), CommandBar::Kind::Popup, 0);
        popup_->parentControl_ = this;
    }
    if (action_)
        wireAction();
}

Control::~Control() {
    // Deleting a QAction also takes it off the widgets that show it. Both go in the body, before
    // the popup bar, a member, is destroyed together with the menu the action points to.
    delete separator_;
    delete action_;
}

// Makes the action at first use and hands it the state kept in the fields so far. From then on the
// getters and setters of caption, tooltip, icon, enabled and checked state use the action, and
// those fields are no longer current. Making it here rather than in the constructor also lets a
// derived class's makeAction run.
QAction* Control::action() const {
    if (!action_) {
        action_ = const_cast<Control*>(this)->makeAction();
        action_->setText(caption_);
        action_->setToolTip(tooltip_);
        action_->setIcon(icon_);
        action_->setEnabled(enabled_);
        action_->setCheckable(checkable_);
        action_->setChecked(checked_);
        action_->setVisible(shown());
        const_cast<Control*>(this)->wireAction();
    }
    return action_;
}

// Has no parent object: the control's destructor deletes it.
QAction* Control::makeAction() {
    return new QAction;
}

// The connections name no context object. They end with the action, which the control deletes, so
// the captured `this` holds as long as they do.
void Control::wireAction() {
    if (popup_)
        action_->setMenu(popup_->menu());
    // Other types do not execute on a trigger: a popup just opens, and controls with a widget call
    // onExecute from their own events.
    if (type_ == ControlType::Button || type_ == ControlType::SplitButtonPopup)
        QObject::connect(action_, &QAction::triggered, [this] { onExecute(); });
    QObject::connect(action_, &QAction::hovered, [this] {
        CommandBars* bars = parent_->owner();
        // Prompts are for menu entries: toolbar buttons and controls with id 0 give none. The
        // menu's aboutToHide ends the prompt.
        if (bars && bars->site() && id_ != 0 && parent_->kind() != CommandBar::Kind::ToolBar)
            bars->site()->showMenuPrompt(id_);
    });
}

void Control::setId(unsigned id) {
    // Icon, caption and checked state stay as they were under the old id.
    id_ = id;
}
QString Control::caption() const {
    return action_ ? action_->text() : caption_;
}
void Control::setCaption(const QString& caption) {
    if (action_)
        action_->setText(caption);
    else
        caption_ = caption;
}
QString Control::tooltip() const {
    // With a caption but no tooltip of its own, the control has its action made just to let Qt
    // derive the text.
    if (!action_ && (!tooltip_.isEmpty() || caption_.isEmpty()))
        return tooltip_;
    // Without a tooltip of its own an action shows its caption, stripped of its mnemonic.
    return action()->toolTip();
}
void Control::setTooltip(const QString& tooltip) {
    if (action_)
        action_->setToolTip(tooltip);
    else
        tooltip_ = tooltip;
}

// The separator is made once and afterwards only hidden and shown. On a control not placed yet
// placeSeparator does nothing; placeAction calls it again when the control gets its place.
void Control::setBeginGroup(bool on) {
    if (beginGroup_ == on)
        return;
    beginGroup_ = on;
    if (separator_)
        separator_->setVisible(on && shown());
    else if (on && parent_)
        parent_->placeSeparator(this);
}

// The flag as callers set it: a control collapsed in a short menu or out of its category still
// answers true here, while shown() takes those into account.
bool Control::isVisible() const {
    return visible_;
}
void Control::setVisible(bool visible) {
    visible_ = visible;
    if (action_)
        action_->setVisible(shown());
    if (separator_)
        separator_->setVisible(beginGroup_ && shown());
}
void Control::setCollapsed(bool collapsed) {
    collapsed_ = collapsed;
    // Nothing changes in visible_; the call makes the action and separator take the new result of
    // shown().
    setVisible(visible_);
}
void Control::setOutOfCategory(bool out) {
    const bool changed = outOfCategory_ != out;
    outOfCategory_ = out;
    setVisible(visible_);
    // Unlike collapsing, leaving the category also takes the action off the widget, and coming
    // back puts it in again at its place in the order.
    if (changed && parent_)
        parent_->updatePlacement(this);
}
void Control::setStyle(ButtonStyle style) {
    style_ = style;
    // Takes effect at once for a button standing on a toolbar; otherwise the style waits in the
    // field until placeAction applies it.
    if (parent_)
        parent_->applyStyle(this);
}
void Control::setHeight(int pixels) {
    height_ = pixels;
    if (parent_)
        parent_->applyStyle(this);
}
bool Control::isEnabled() const {
    return action_ ? action_->isEnabled() : enabled_;
}
void Control::setEnabled(bool enabled) {
    if (action_)
        action_->setEnabled(enabled);
    else
        enabled_ = enabled;
}
bool Control::isChecked() const {
    return action_ ? action_->isChecked() : checked_;
}
void Control::setChecked(bool checked) {
    if (action_) {
        action_->setCheckable(true);
        action_->setChecked(checked);
    } else {
        checkable_ = true;
        checked_ = checked;
    }
}
QIcon Control::icon() const {
    return action_ ? action_->icon() : icon_;
}
void Control::setIcon(const QIcon& icon) {
    if (action_)
        action_->setIcon(icon);
    else
        icon_ = icon;
}

void Control::setIconId(unsigned iconId) {
    // An icon id equal to the control's own is kept as 0, meaning no separate icon. The lookup
    // below uses the id as given, and without a collection the icon is cleared.
    iconId_ = iconId == id_ ? 0 : iconId;
    CommandBars* bars = parent_ ? parent_->owner() : nullptr;
    setIcon(bars ? bars->images().icon(iconId) : QIcon());
}

// Group mark, enabled and checked state are left out: the group depends on where the copy stands,
// and the next update sets the state.
void Control::copyFrom(const Control& from) {
    setCaption(from.caption());
    setTooltip(from.tooltip());
    setDescription(from.description());
    setParameter(from.parameter());
    setStyle(from.style());
    // A separate icon id is copied as an id, so that the copy knows it too; otherwise the picture
    // itself goes over, if there is one.
    if (from.iconId() != from.id())
        setIconId(from.iconId());
    else if (!from.icon().isNull())
        setIcon(from.icon());
}

// Id 0 stands for no command, so such a control sends nothing.
void Control::onExecute() {
    CommandBars* bars = parent_ ? parent_->owner() : nullptr;
    if (bars && bars->site() && id_ != 0)
        bars->site()->send(msg::Command, id_);
}

// ---- CommandBar

CommandBar::CommandBar(CommandBars* owner, Kind kind, unsigned barId)
    : owner_(owner), kind_(kind), barId_(barId) {
    switch (kind) {
    case Kind::ToolBar: {
        auto* bar = new QToolBar;
        // Bar id 7 gives "bar7". QMainWindow tells toolbars apart by object name when it saves and
        // restores its state.
        bar->setObjectName(QStringLiteral("bar%1").arg(barId));
        attachWidget(bar, QStringLiteral("ToolBar"));
        bar->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(bar, &QWidget::customContextMenuRequested, bar, [this, bar](const QPoint& at) {
            if (owner_ && contextMenu_)
                owner_->showContextMenu(this, bar->mapToGlobal(at));
        });
        break;
    }
    case Kind::MenuBar:
        attachWidget(new QMenuBar, QStringLiteral("MenuBar"));
        break;
    case Kind::Popup:
        // Most popups of a session never open: their menu is made when first needed.
        attachWidgetOnDemand([this] { makeMenu(); });
        break;
    }
}

// Brings a new menu up to what the bar was told before it existed: its title, and its tear-off
// handle when one was set. The connections use the menu as context, so they end with it.
void CommandBar::makeMenu() {
    auto* menu = new QMenu;
    attachWidget(menu, QStringLiteral("Popup"));
    menu->setWindowTitle(title_);
    menu->setTitle(title_);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this] { onMenuAboutToShow(); });
    QObject::connect(menu, &QMenu::aboutToHide, menu, [this] {
        if (owner_ && owner_->site()) {
            owner_->site()->endMenuPrompt();
            owner_->site()->send(msg::BarsPopupClosed, 0, 0, this);
        }
    });
    if (tearOff_)
        addTearOffHandle();
}

CommandBar::~CommandBar() {
    // Controls go first, while the widget is still there, as their destructors delete the actions
    // and separators shown on it.
    controls_.clear();
}

QString CommandBar::title() const {
    if (isWidgetPending())
        return title_;
    return widget() ? widget()->windowTitle() : QString();
}
void CommandBar::setTitle(const QString& title) {
    // Kept in either case: makeMenu reads it for a menu not made yet, and title() answers from it
    // until then.
    title_ = title;
    if (isWidgetPending())
        return;
    if (widget())
        widget()->setWindowTitle(title);
    if (QMenu* m = menu())
        m->setTitle(title);
}
bool CommandBar::isBarVisible() const {
    // A menu not made yet has never shown.
    return !isWidgetPending() && widget() && !widget()->isHidden();
}
void CommandBar::setBarVisible(bool visible) {
    if (widget())
        widget()->setVisible(visible);
}

// Null for the other kinds of bar. For a popup, asking is what gets a pending menu made, so code
// that merely wants to look tests isWidgetPending first.
QMenu* CommandBar::menu() const {
    return qobject_cast<QMenu*>(widget());
}
QToolBar* CommandBar::toolBar() const {
    return qobject_cast<QToolBar*>(widget());
}
QMenuBar* CommandBar::menuBar() const {
    return qobject_cast<QMenuBar*>(widget());
}

int CommandBar::controlCount() const {
    // While a fill is pending this is the number of controls the bar will hold, not of those made
    // so far, so a loop over control(i) reaches them all.
    return static_cast<int>(pending_ ? pending_->ids.size() : controls_.size());
}

// The index must be from 0 to controlCount() - 1. Controls up to it are made if still pending;
// later ones wait.
Control* CommandBar::control(int index) const {
    fill(index);
    return controls_[index].get();
}

// The maker is called with the bar and a position in ids, and has to add the control for that id
// at the end, as control(i) afterwards expects it at i. Whatever the bar held, or still had
// pending, is dropped first.
void CommandBar::fillOnDemand(std::vector<unsigned> ids, std::function<void(CommandBar&, int)> make) {
    removeAllControls();
    if (!ids.empty())
        pending_ = std::make_unique<PendingFill>(PendingFill{std::move(ids), std::move(make)});
}

void CommandBar::fill(int upTo) const {
    if (!pending_)
        return;
    // Set aside while making, as the maker adds its controls through the bar's own calls. No bar
    // is made const, so the maker may change it.
    std::unique_ptr<PendingFill> pending = std::move(pending_);
    // A negative upTo means all. With five ids, fill(2) gives an end of 3 and makes positions 0 to
    // 2; the rest is put back as pending, and a later fill goes on at 3.
    const int end = upTo < 0 ? int(pending->ids.size()) : std::min(upTo + 1, int(pending->ids.size()));
    while (pending->made < end)
        pending->make(const_cast<CommandBar&>(*this), pending->made++);
    if (pending->made < int(pending->ids.size()))
        pending_ = std::move(pending);
}

Control* CommandBar::findControl(unsigned id, bool recursive) const {
    // Only an id the bar will hold makes its controls (buttons, without popups of their own).
    if (pending_ && std::ranges::find(pending_->ids, id) == pending_->ids.end())
        return nullptr;
    fill();
    // A control is tested before the popup it opens, so of two controls with the same id the one
    // met first in the bar's order wins.
    for (const auto& c : controls_) {
        if (c->id() == id)
            return c.get();
        if (recursive && c->popupBar())
            if (Control* inner = c->popupBar()->findControl(id, true))
                return inner;
    }
    return nullptr;
}

// Unlike findControl this makes no control: for a pending bar it tests the ids alone.
bool CommandBar::holdsControl(const std::function<bool(unsigned)>& test) const {
    if (pending_)
        return std::ranges::any_of(pending_->ids, test);
    return std::ranges::any_of(controls_, [&test](const auto& c) {
        return test(c->id()) || (c->popupBar() && c->popupBar()->holdsControl(test));
    });
}

// Makes the control for this bar but does not put it in; insertControl does that. An icon is set
// only when the collection has one for the id, so one the control brought along is not wiped out.
std::shared_ptr<Control> CommandBar::makeControl(ControlType type, unsigned id) {
    std::shared_ptr<Control> control =
        owner_ ? owner_->createControl(this, type, id) : std::make_unique<Control>(this, type, id);
    if (owner_)
        if (QIcon icon = owner_->images().icon(id); !icon.isNull())
            control->setIcon(icon);
    return control;
}

Control* CommandBar::addControl(ControlType type, unsigned id, int index) {
    return insertControl(makeControl(type, id), index);
}

QWidget* CommandBar::controlHost() const {
    // A bar may show its controls on a widget inside its own, such as one page of several; without
    // one they stand on the bar's widget.
    return host_ ? host_ : widget();
}

void CommandBar::placeAction(Control* control, int index) {
    // A popup's actions are held back until its first opening, when onMenuAboutToShow places them
    // all.
    if (control->placed_ || control->outOfCategory_ || holdsBackActions())
        return;
    QWidget* w = controlHost();
    if (!w)
        return;
    // Null appends; once there is an expander, new actions go before it and it stays last.
    QAction* before = expander_;
    for (std::size_t i = index + 1; i < controls_.size(); ++i)
        if (const Control* next = controls_[i].get(); next->placed_) {
            // The new action goes before the next control's separator, not between the two.
            // Putting B between A and a C that begins a group gives A B | C; inserting before C's
            // action would give A | B C.
            before = next->separator_ ? next->separator_ : next->action_;
            break;
        }
    w->insertAction(before, control->action());
    // Set before the next two calls, as both pass over a control that is not placed.
    control->placed_ = true;
    placeSeparator(control);
    applyStyle(control);
}

// The action itself stays alive with its state and can be placed again; the separator is deleted,
// and made anew then if the control still begins a group.
void CommandBar::liftAction(Control* control) {
    if (!control->placed_)
        return;
    if (QWidget* w = controlHost())
        w->removeAction(control->action_);
    delete control->separator_;
    control->separator_ = nullptr;
    control->placed_ = false;
}

void CommandBar::updatePlacement(Control* control) {
    // A control that is not in this bar's list has index -1 and is left alone.
    if (const int index = indexOf(control); index >= 0)
        control->outOfCategory_ ? liftAction(control) : placeAction(control, index);
}

void CommandBar::placeSeparator(Control* control) {
    if (!control->placed_ || control->separator_ || !control->beginGroup_)
        return;
    QWidget* w = controlHost();
    if (!w)
        return;
    control->separator_ = new QAction;
    control->separator_->setSeparator(true);
    control->separator_->setVisible(control->shown());
    w->insertAction(control->action_, control->separator_);
}

void CommandBar::applyStyle(Control* control) {
    auto* host =
        kind_ == Kind::ToolBar && control->placed_ ? qobject_cast<QToolBar*>(controlHost()) : nullptr;
    // Null for a control with a widget of its own, such as an edit: style, height and double
    // clicks concern tool buttons only.
    auto* button = host ? qobject_cast<QToolButton*>(host->widgetForAction(control->action_)) : nullptr;
    if (!button)
        return;
    WatchDoubleClicks(*control, *button);
    // A height of 0 leaves the button at its natural size.
    if (control->height() > 0)
        button->setFixedHeight(control->height());
    // A split button runs its command on the main part and opens the popup from its arrow; a plain
    // popup opens wherever it is pressed.
    if (control->type() == ControlType::SplitButtonPopup)
        button->setPopupMode(QToolButton::MenuButtonPopup);
    else if (control->type() == ControlType::Popup)
        button->setPopupMode(QToolButton::InstantPopup);
    switch (control->style()) {
    case ButtonStyle::Automatic:
    case ButtonStyle::Icon:
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        break;
    case ButtonStyle::Caption:
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        break;
    case ButtonStyle::IconAndCaption:
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        break;
    case ButtonStyle::IconAndCaptionBelow:
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        break;
    }
}

Control* CommandBar::insertControl(std::shared_ptr<Control> control, int index) {
    // The rest of a pending list is made first, so that the index counts in the complete list.
    fill();
    // The control must have been made for this bar and not be in it yet. A refused one is
    // released, and the caller gets null.
    if (!control || control->parent_ != this || indexOf(control.get()) >= 0)
        return nullptr;
    if (index < 0 || index > int(controls_.size()))
        index = int(controls_.size());
    Control* result = control.get();
    // Into the list before onto the widget: placeAction looks for the next placed control from
    // index + 1 on.
    controls_.insert(controls_.begin() + index, std::move(control));
    placeAction(result, index);
    return result;
}

int CommandBar::indexOf(const Control* control) const {
    // Controls not made yet are no one's to ask for.
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i].get() == control)
            return int(i);
    return -1;
}

void CommandBar::removeControl(int index) {
    fill();
    if (index < 0 || index >= int(controls_.size()))
        return;
    // The control may live on elsewhere: take its actions off the bar's widget first.
    liftAction(controls_[index].get());
    controls_.erase(controls_.begin() + index);
}

void CommandBar::removeAllControls() {
    // Dropped first, or removeControl would make the pending controls only to remove them.
    pending_.reset();
    while (!controls_.empty())
        removeControl(int(controls_.size()) - 1);
}

// Separators become the group mark of the control that follows. The items separator, Open,
// separator, separator, Exit give Open without a mark and Exit with one; a separator at the end
// leaves nothing.
void CommandBar::loadMenu(const std::vector<MenuItem>& items) {
    removeAllControls();
    bool group = false;
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::Separator) {
            group = controlCount() > 0;
            continue;
        }
        const bool popup = item.kind == MenuItem::Kind::Popup;
        Control* c = addControl(popup ? ControlType::Popup : ControlType::Button, item.id);
        c->setCaption(item.text);
        c->setBeginGroup(group);
        group = false;
        if (popup) {
            c->popupBar()->setTitle(item.text);
            c->popupBar()->loadMenu(item.items);
        }
    }
}

void CommandBar::enableDocking(unsigned flags) {
    dockingFlags_ = flags;
    QToolBar* bar = toolBar();
    if (!bar)
        return;
    Qt::ToolBarAreas areas;
    const std::pair<unsigned, Qt::ToolBarArea> sides[] = {{dockflag::Top, Qt::TopToolBarArea},
                                                          {dockflag::Bottom, Qt::BottomToolBarArea},
                                                          {dockflag::Left, Qt::LeftToolBarArea},
                                                          {dockflag::Right, Qt::RightToolBarArea}};
    for (auto [flag, area] : sides)
        if (flags & flag)
            areas |= area;
    bar->setAllowedAreas(areas);
    bar->setFloatable((flags & dockflag::Floating) != 0);
    // A bar with no side allowed can still be moved when it may float.
    bar->setMovable(areas != Qt::NoToolBarArea || (flags & dockflag::Floating));
    // A stretched bar has its row to itself.
    auto* frame = qobject_cast<QMainWindow*>(bar->parentWidget());
    if ((flags & dockflag::Stretched) && frame && frame->toolBarArea(bar) != Qt::NoToolBarArea) {
        // One break before the bar starts its row, and one at the end of its side sends a bar
        // added later to the next row. Both need the bar docked in a main window already.
        frame->insertToolBarBreak(bar);
        frame->addToolBarBreak(frame->toolBarArea(bar));
    }
}

namespace {
// The bar's controls as ids, 0 before one that begins a group.
std::vector<unsigned> ControlIds(const std::vector<std::shared_ptr<Control>>& controls) {
    // Controls 10 and 11, the second beginning a group, give 10, 0, 11, the same form setButtons
    // reads.
    std::vector<unsigned> ids;
    for (const auto& c : controls) {
        if (c->beginGroup())
            ids.push_back(0);
        ids.push_back(c->id());
    }
    return ids;
}
} // namespace

// Sets the list that shouldSerializeBar compares with. Ids, order and group marks count; a changed
// caption or style does not make the bar differ.
void CommandBar::recordInitialControls() {
    fill();
    initial_ = ControlIds(controls_);
}

bool CommandBar::shouldSerializeBar() const {
    fill();
    return ControlIds(controls_) != initial_;
}

bool CommandBar::onHookMessage(Window*, const Message&, LResult&) {
    // False lets hookMessage go on to the next bar; true ends the round.
    return false;
}

void CommandBar::refreshSysButtons() {
    if (QMenuBar* bar = menuBar()) {
        bar->adjustSize();
        bar->update();
    }
}

void CommandBar::setButtons(const std::vector<unsigned>& ids) {
    removeAllControls();
    bool group = false;
    for (unsigned id : ids) {
        if (id == 0) {
            // A 0 before the first button is ignored and several in a row count as one: 0, 10, 0,
            // 0, 11 gives 10, then 11 beginning a group.
            group = controlCount() > 0;
            continue;
        }
        addControl(ControlType::Button, id)->setBeginGroup(group);
        group = false;
    }
}

void CommandBar::setIconSize(int pixels) {
    if (auto* host = kind_ == Kind::ToolBar ? qobject_cast<QToolBar*>(controlHost()) : nullptr)
        host->setIconSize({pixels, pixels});
}

void CommandBar::updateControls() {
    FrameWindow* site = owner_ ? owner_->site() : nullptr;
    if (!site)
        return;
    // The copy below holds shared pointers, so a control that an update handler removes lives
    // until the loop is done with it.
    fill();
    // An update may add controls to the bar: walk the controls as they stood.
    const std::vector<std::shared_ptr<Control>> laidOut = controls_;
    for (const auto& c : laidOut) {
        // A control of a tab not shown is brought up to date when its tab shows.
        if (c->id() == 0 || c->type() == ControlType::Popup || c->outOfCategory_)
            continue;
        // Tells the handler where the command stands and what it says now; what the handler sets
        // is then applied to this one control.
        CommandUpdate update(c->id());
        update.inMenu = kind_ != Kind::ToolBar;
        update.isSubmenu = c->popupBar() != nullptr;
        update.currentText = c->caption();
        routeUpdate(*site, update);
        applyUpdate(update, *c);
    }
    tidySeparators();
}

void CommandBar::tidySeparators() {
    // A group with nothing to show gets no separator, and neither does the first group that has.
    fill();
    const auto showsSomething = [](const Control& c) { return c.shown(); };
    // With A hidden, B shown, C hidden and D shown, each beginning a group, only D gets a
    // separator: nothing shows before B, and C's group is empty.
    bool shownBefore = false;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        Control& c = *controls_[i];
        if (!c.beginGroup_ && i != 0) {
            shownBefore = shownBefore || showsSomething(c);
            continue;
        }
        bool groupShows = false;
        // Looks from the group's first control up to the next group mark. The separator thus shows
        // even when the first control is hidden but a later one is not, where Control::setVisible
        // alone would have hidden it.
        for (std::size_t j = i; j < controls_.size() && !groupShows && (j == i || !controls_[j]->beginGroup_);
             ++j)
            groupShows = showsSomething(*controls_[j]);
        if (c.separator_)
            c.separator_->setVisible(c.beginGroup_ && groupShows && shownBefore);
        shownBefore = shownBefore || showsSomething(c);
    }
}

// Runs at each opening, and the order matters. Whatever may add controls comes first, then
// updateControls sets their state and text, then shortcuts are added to the final captions, and at
// the end rarely needed entries are collapsed.
void CommandBar::onMenuAboutToShow() {
    fill();
    if (!opened_) {
        // Set before placing, as the actions of a popup are held back until it has opened once.
        opened_ = true;
        for (std::size_t i = 0; i < controls_.size(); ++i)
            placeAction(controls_[i].get(), int(i));
    }
    // A copy, since onBarLayout may change the bar while the loop runs.
    const std::vector<std::shared_ptr<Control>> laidOut = controls_;
    for (const auto& c : laidOut)
        c->onBarLayout();
    if (beforeShow_)
        beforeShow_();
    // The MDI frame's Window menu lists its open windows.
    if (auto* mdi = dynamic_cast<MdiFrameWindow*>(owner_ ? owner_->site() : nullptr);
        mdi && findControl(cmdid::WindowList))
        mdi->updateWindowMenu(*this);
    // The site may fill the popup first.
    if (owner_ && owner_->site())
        owner_->site()->send(msg::BarsPopupOpened, 0, 0, this);
    updateControls();
    // Menu entries show their shortcut in the shortcut manager's key names.
    for (const auto& c : controls_) {
        const QString keys = owner_ && c->id() != 0 ? owner_->shortcuts().shortcutText(c->id()) : QString();
        if (keys.isEmpty())
            continue;
        const QString caption = c->caption();
        // An old shortcut after the tab is replaced: "Copy\tCtrl+C" keeps "Copy". Without a tab
        // indexOf gives -1, for which left() returns the whole text.
        c->setCaption(caption.left(caption.indexOf(QLatin1Char('\t'))) + QLatin1Char('\t') + keys);
    }
    const bool collapse = owner_ && !owner_->options().alwaysShowFullMenus && !expanded_;
    bool anyCollapsed = false;
    for (const auto& c : controls_) {
        // Entries marked hidden collapse until the user has used them once. Full menus in the
        // options, or a click on the expander, show everything.
        const bool hide = collapse && owner_->isHiddenCommand(c->id()) && !owner_->isCommandUsed(c->id());
        c->setCollapsed(hide);
        // Only an entry that would otherwise show counts: an expander for entries hidden anyway
        // would open nothing new.
        anyCollapsed = anyCollapsed || (hide && c->isVisible());
    }
    // Valid for one opening: the next time the menu is short again.
    expanded_ = false;
    if (anyCollapsed && !expander_) {
        // The menu closes on the click; it opens again in full where it stood.
        QMenu* popup = menu();
        expander_ = popup->addAction(QStringLiteral("\u00BB"));
        QObject::connect(expander_, &QAction::triggered, popup, [this, popup] {
            // Read by the aboutToShow of the reopening, which the timer starts after this click
            // has been dealt with.
            expanded_ = true;
            const QPoint at = popup->pos();
            QTimer::singleShot(0, popup, [popup, at] { popup->popup(at); });
        });
    }
    if (expander_)
        expander_->setVisible(anyCollapsed);
}

void CommandBar::setTearOff(const TearOff& tearOff) {
    tearOff_ = tearOff;
    // A menu not made yet gets its handle from makeMenu.
    if (!isWidgetPending())
        addTearOffHandle();
}

void CommandBar::addTearOffHandle() {
    QMenu* popup = menu();
    if (!popup || tearOffHandle_)
        return;
    tearOffHandle_ = new QAction(QStringLiteral("- - - - - - - -"), popup);
    tearOffHandle_->setToolTip(tearOff_->caption);
    // The handle goes on top. In an empty menu value(0) is null, and insertAction then appends.
    popup->insertAction(popup->actions().value(0), tearOffHandle_);
    // The menu closes first: the new bar must not be made while the menu is being torn down.
    // The bar floats where the menu stood.
    QObject::connect(tearOffHandle_, &QAction::triggered, popup, [this, popup] {
        const QPoint at = popup->pos();
        QTimer::singleShot(0, popup, [this, at] { tearOffNow(at); });
    });
}

void CommandBar::setTearOffWidth(int pixels) {
    if (tearOff_)
        tearOff_->width = pixels;
}

CommandBar* CommandBar::tearOffNow(std::optional<QPoint> at) {
    // Without a position the new bar floats at the mouse pointer.
    return tearOff_ && owner_ ? owner_->tearOffPopup(*this, at) : nullptr;
}

LResult CommandBar::defaultHandling(const Message& m) {
    // Idle updates are for toolbars on show; a popup brings its controls up to date when it opens.
    if (m.id == msg::IdleUpdateCmdUi && kind_ == Kind::ToolBar && isBarVisible()) {
        updateControls();
        return 0;
    }
    return Window::defaultHandling(m);
}

// ---- Accelerators

Accelerator parseAccelerator(const QString& keys, unsigned command) {
    Accelerator a;
    a.command = command;
    const QKeySequence seq = QKeySequence::fromString(keys, QKeySequence::PortableText);
    if (seq.isEmpty())
        return a;
    // Only the first combination of a sequence counts: "Ctrl+K, Ctrl+C" becomes Ctrl+K. Modifiers
    // other than these three, such as the keypad's, are dropped, as translate does with the
    // pressed key.
    const QKeyCombination combination = seq[0];
    a.key = virtualKeyOf(combination.key());
    a.modifiers =
        combination.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    return a;
}

unsigned ShortcutManager::translate(const Message& keyDown) const {
    if (!enabled_ || (keyDown.id != msg::KeyDown && keyDown.id != msg::SysKeyDown))
        return 0;
    const auto* input = payloadAs<KeyInput>(keyDown);
    const auto mods = Qt::KeyboardModifiers(input ? input->modifiers : 0) &
                      (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    for (const Accelerator& a : table_)
        if (a.key == keyDown.wParam && a.modifiers == mods)
            return a.command;
    return 0;
}

// Names set by hand come first. Virtual key codes of letters and digits equal their characters,
// and function keys follow one another, so key::F1 + 4 gives "F5". Any other key has an empty
// name.
QString ShortcutManager::keyName(WParam virtualKey) const {
    auto it = keyNames_.find(virtualKey);
    if (it != keyNames_.end())
        return it->second;
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return QString(QChar(static_cast<char16_t>(virtualKey)));
    if (virtualKey >= key::F1 && virtualKey < key::F1 + 24)
        return QStringLiteral("F%1").arg(virtualKey - key::F1 + 1);
    return {};
}

QString ShortcutManager::shortcutText(unsigned command) const {
    // The first entry with a key for the command supplies the text, so the order of the table
    // decides which of several shortcuts a menu shows.
    for (const Accelerator& a : table_)
        if (a.command == command && a.key != 0)
            return keysText(a);
    return {};
}

QString ShortcutManager::keysText(const Accelerator& a) const {
    const QString keyText = a.key != 0 ? keyName(a.key) : QString();
    // A key without a name gives no text at all, rather than modifiers with nothing after them.
    if (keyText.isEmpty())
        return {};
    // The order is fixed whatever the user typed: an S with shift and control reads "Ctrl+Shift+S"
    // under the default names.
    QStringList parts;
    if (a.modifiers & Qt::ControlModifier)
        parts << keyName(key::Control);
    if (a.modifiers & Qt::AltModifier)
        parts << keyName(key::Menu);
    if (a.modifiers & Qt::ShiftModifier)
        parts << keyName(key::Shift);
    parts << keyText;
    return parts.join(QLatin1Char('+'));
}

// The lowest id of the user range that has no icon, or 0 when the range is full. Nothing is
// reserved: the id stays free until an icon is stored under it.
unsigned ImageManager::freeUserIconId() const {
    for (unsigned id = kFirstUserIcon; id < kUserIconEnd; ++id)
        if (!icons_.count(id))
            return id;
    return 0;
}

QIcon ImageManager::icon(unsigned id) const {
    auto it = icons_.find(id);
    return it == icons_.end() ? QIcon() : it->second;
}

// ---- CommandBars

CommandBars::CommandBars(FrameWindow* site) : site_(site) {
    // keyName has no names of its own for the modifiers, so keysText depends on these.
    shortcuts_.setKeyName(key::Control, QStringLiteral("Ctrl"));
    shortcuts_.setKeyName(key::Menu, QStringLiteral("Alt"));
    shortcuts_.setKeyName(key::Shift, QStringLiteral("Shift"));
}

CommandBars::~CommandBars() {
    // Points into bars_, so it is cleared before the bars go. They go in the body, while the
    // images and shortcuts their code reaches through the collection still exist.
    menuBar_ = nullptr;
    bars_.clear();
}

CommandBar* CommandBars::tearOffPopup(const CommandBar& popup, std::optional<QPoint> at) {
    const CommandBar::TearOff* tearOff = popup.tearOff();
    if (!tearOff)
        return nullptr;
    // A popup is torn off into one bar only: doing it again shows the bar already there, where it
    // stands.
    if (CommandBar* shown = findBar(tearOff->barId)) {
        shown->setBarVisible(true);
        return shown;
    }
    CommandBar* bar = addToolBar(tearOff->caption, tearOff->barId);
    if (!bar)
        return nullptr;
    bar->setCloseable(true);
    for (int i = 0; i < popup.controlCount(); ++i) {
        const Control* from = popup.control(i);
        // Submenus stay popups and everything else becomes a button. Only texts and group marks
        // are copied; what a submenu holds is left for the site to fill.
        Control* to = bar->addControl(
            from->type() == ControlType::Popup ? ControlType::Popup : ControlType::Button, from->id());
        to->setCaption(from->caption());
        to->setTooltip(from->tooltip());
        to->setBeginGroup(from->beginGroup());
    }
    bar->setBarWidth(tearOff->width);
    bar->setBarVisible(true);
    // Sent before the bar floats, so that floatBar measures it with whatever the site has put in.
    if (site_)
        site_->send(msg::BarsTearOffDone, 0, 0, bar);
    floatBar(bar, at.value_or(QCursor::pos()));
    return bar;
}

std::unique_ptr<CommandBar> CommandBars::createBar(CommandBar::Kind kind, unsigned barId) {
    return std::make_unique<CommandBar>(this, kind, barId);
}

std::unique_ptr<Control> CommandBars::createControl(CommandBar* parent, ControlType type, unsigned id) {
    return std::make_unique<Control>(parent, type, id);
}

CommandBar* CommandBars::setMenu(const MenuTemplate& menu, const QString& title) {
    if (!site_ || !site_->mainWidget())
        return nullptr;
    if (menuBar_) {
        // The old menu bar is destroyed here, and with it its controls: pointers to them end with
        // this call.
        std::erase_if(bars_, [this](const auto& b) { return b.get() == menuBar_; });
        menuBar_ = nullptr;
    }
    auto bar = createBar(CommandBar::Kind::MenuBar, 0);
    bar->setTitle(title);
    bar->loadMenu(menu.items);
    site_->mainWidget()->setMenuBar(bar->menuBar());
    menuBar_ = bar.get();
    // The menu bar stands first, so bars() lists it first and message hooks reach it before the
    // toolbars.
    bars_.insert(bars_.begin(), std::move(bar));
    return menuBar_;
}

CommandBar* CommandBars::addToolBar(const QString& title, unsigned barId, Qt::ToolBarArea area) {
    if (!site_ || !site_->mainWidget())
        return nullptr;
    auto bar = createBar(CommandBar::Kind::ToolBar, barId);
    bar->setTitle(title);
    return addToolBar(std::move(bar), area);
}

CommandBar* CommandBars::addToolBar(std::unique_ptr<CommandBar> bar, Qt::ToolBarArea area) {
    // Accepts only a toolbar made for this collection. The bar is taken by value, so a refused one
    // is destroyed.
    if (!site_ || !site_->mainWidget() || !bar || bar->owner() != this || !bar->toolBar())
        return nullptr;
    site_->mainWidget()->addToolBar(area, bar->toolBar());
    bar->setIconSize(iconSize());
    bars_.push_back(std::move(bar));
    return bars_.back().get();
}

void CommandBars::removeBar(CommandBar* bar) {
    // The menu bar cannot be removed here; setMenu replaces it. Any other bar of the collection is
    // destroyed, so the caller's pointer is dead afterwards.
    if (!bar || bar == menuBar_)
        return;
    if (site_ && site_->mainWidget() && bar->toolBar())
        site_->mainWidget()->removeToolBar(bar->toolBar());
    std::erase_if(bars_, [bar](const auto& b) { return b.get() == bar; });
}

void CommandBars::dockRightOf(CommandBar* bar, CommandBar* neighbour) {
    QMainWindow* w = site_ ? site_->mainWidget() : nullptr;
    if (!w || !bar || !neighbour || !bar->toolBar() || !neighbour->toolBar())
        return;
    // A bar added last stands at the end of the last row of its side: in the neighbour's side
    // that is to its right.
    const Qt::ToolBarArea area = w->toolBarArea(neighbour->toolBar());
    // A bar on the neighbour's side already stays where the user has it.
    if (w->toolBarArea(bar->toolBar()) == area)
        return;
    const bool shown = bar->isBarVisible();
    w->addToolBar(area, bar->toolBar());
    bar->setBarVisible(shown);
}

void CommandBars::floatBar(CommandBar* bar, std::optional<QPoint> at) {
    QMainWindow* w = site_ ? site_->mainWidget() : nullptr;
    QToolBar* tool = bar ? bar->toolBar() : nullptr;
    if (!w || !tool || !tool->isFloatable())
        return;
    // Read beforehand, as setWindowFlags hides the widget; the same goes for a bar that placeBars
    // docks again.
    const bool shown = bar->isBarVisible();
    // The flags the toolbar takes when the user drags it off a side: the main window's layout
    // then leaves it out, and a drag of its handle docks it again.
    tool->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    tool->setOrientation(Qt::Horizontal); // as a bar the user drags off a side
    tool->adjustSize();
    tool->move(OnScreen(QRect(at.value_or(w->mapToGlobal(QPoint(40, 80))), tool->size()), w->screen()));
    bar->setBarVisible(shown);
    // Once its layout has run across: it wants more room than it had on its side.
    QTimer::singleShot(0, tool, [tool] { tool->adjustSize(); });
}

namespace {

// Across a side its rows follow one another: down on the top and bottom sides, rightwards on the
// left and right ones; along a row the bars do the other way.
bool RunsAcross(Qt::ToolBarArea area) {
    return area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea;
}
// Rows are told apart by pixel position: y on the top and bottom sides, x on the left and right.
int RowCoordinate(const QToolBar* tool, Qt::ToolBarArea area) {
    return RunsAcross(area) ? tool->geometry().y() : tool->geometry().x();
}
int AlongCoordinate(const QToolBar* tool, Qt::ToolBarArea area) {
    return RunsAcross(area) ? tool->geometry().x() : tool->geometry().y();
}

} // namespace

std::optional<BarPlace> CommandBars::barPlace(const CommandBar* bar) const {
    QMainWindow* w = site_ ? site_->mainWidget() : nullptr;
    const QToolBar* tool = bar ? bar->toolBar() : nullptr;
    if (!w || !tool || bar->kind() != CommandBar::Kind::ToolBar)
        return std::nullopt;
    BarPlace place;
    // A floating toolbar is a window of its own and has no side, row or index, only a position.
    if (tool->isWindow()) {
        place.floating = true;
        place.at = tool->geometry().topLeft(); // where floatBar puts it: without a frame
        return place;
    }
    place.area = w->toolBarArea(tool);
    const int row = RowCoordinate(tool, place.area);
    const int along = AlongCoordinate(tool, place.area);
    std::set<int> rows;
    for (const auto& other : bars_) {
        const QToolBar* o = other->toolBar();
        if (!o || o->isWindow() || other->kind() != CommandBar::Kind::ToolBar ||
            w->toolBarArea(o) != place.area)
            continue;
        const int otherRow = RowCoordinate(o, place.area);
        rows.insert(otherRow);
        // The bar meets itself in this loop, but is not before itself and so is not counted.
        if (otherRow == row && AlongCoordinate(o, place.area) < along)
            ++place.index;
    }
    // Turns the position into a rank among the distinct ones. Top bars at y 0, 0 and 30 give the
    // rows 0 and 30, so the third is in row 1; a second bar further right in the first row has row
    // 0, index 1.
    place.row = int(std::distance(rows.begin(), rows.find(row)));
    return place;
}

void CommandBars::placeBars(const std::vector<std::pair<CommandBar*, BarPlace>>& places) {
    QMainWindow* w = site_ ? site_->mainWidget() : nullptr;
    if (!w)
        return;
    std::vector<std::pair<CommandBar*, BarPlace>> docked;
    for (const auto& [bar, place] : places) {
        if (!bar || !bar->toolBar() || bar->kind() != CommandBar::Kind::ToolBar)
            continue;
        if (place.floating)
            floatBar(bar, place.at);
        else
            docked.emplace_back(bar, place);
    }
    // addToolBar appends at the end of a side, so bars have to be added in the order they are to
    // stand: by side, then row, then place in the row.
    std::sort(docked.begin(), docked.end(), [](const auto& a, const auto& b) {
        return std::tuple(int(a.second.area), a.second.row, a.second.index) <
               std::tuple(int(b.second.area), b.second.row, b.second.index);
    });
    for (std::size_t i = 0; i < docked.size(); ++i) {
        auto& [bar, place] = docked[i];
        // A break goes in only where the row changes within a side. Rows 0, 0, 2 give one break
        // before the third bar, so a gap in the numbers leaves no empty row.
        const bool newRow =
            i > 0 && docked[i - 1].second.area == place.area && docked[i - 1].second.row != place.row;
        const bool shown = bar->isBarVisible();
        QToolBar* tool = bar->toolBar();
        if (tool->isWindow()) // a floating bar docks again with the flags it had on a side
            tool->setWindowFlags(Qt::Widget);
        if (newRow)
            w->addToolBarBreak(place.area);
        w->addToolBar(place.area, tool);
        bar->setBarVisible(shown);
    }
}

void CommandBars::raiseFloatingBars() {
    for (const auto& bar : bars_)
        if (QToolBar* tool = bar->toolBar(); tool && tool->isWindow() && tool->isVisible())
            tool->raise();
}

void CommandBars::setLargeIconSize(int pixels) {
    largeIconSize_ = pixels;
    // Applies the new size to the toolbars if large icons are on; otherwise they are given the
    // size they have.
    setLargeIcons(largeIcons_);
}

void CommandBars::setLargeIcons(bool on) {
    largeIcons_ = on;
    for (const auto& b : bars_)
        if (b->kind() == CommandBar::Kind::ToolBar)
            b->setIconSize(iconSize());
}

// A separate list of plain pointers: bars may be added or removed while a caller walks it, but a
// removed one must not be used.
std::vector<CommandBar*> CommandBars::bars() const {
    std::vector<CommandBar*> result;
    for (const auto& b : bars_)
        result.push_back(b.get());
    return result;
}

CommandBar* CommandBars::findBar(unsigned barId) const {
    // The menu bar is passed over: it is made with id 0 and reached through its own pointer.
    for (const auto& b : bars_)
        if (b->barId() == barId && b->kind() != CommandBar::Kind::MenuBar)
            return b.get();
    return nullptr;
}

void CommandBars::updateControls() {
    // Through the message, so that a bar of a derived class does its own idle work too.
    for (const auto& b : bars_)
        if (b->kind() == CommandBar::Kind::ToolBar && b->isBarVisible())
            b->send(msg::IdleUpdateCmdUi, 1);
}

bool CommandBars::hookMessage(Window* window, const Message& m, LResult& result) {
    // A hook may remove bars; it sees the ones there when the message came.
    for (CommandBar* b : bars())
        if (b->onHookMessage(window, m, result))
            return true;
    return false;
}

void CommandBars::redraw() {
    for (const auto& b : bars_)
        if (b->widget())
            b->widget()->update();
}

void routeUpdate(CommandTarget& target, CommandUpdate& update) {
    // An update handler that leaves the enabled state alone leaves it to the command handler, as
    // for an id without one: else a control disabled once would stay so when its handler returns.
    if (target.OnCmdMsg(update.id(), UpdateCode, &update, nullptr) && update.enableSet())
        return;
    // With a query the target only reports whether it has a handler for the command, without
    // running it. A check mark or text set by the update handler above is kept.
    HandlerQuery query;
    target.OnCmdMsg(update.id(), CommandCode, nullptr, &query);
    update.enable(query.found);
}

void applyUpdate(const CommandUpdate& update, Control& control) {
    // Such a control is left wholly to the code that owns it.
    if (control.flags() & controlflag::ManualUpdate)
        return;
    if (update.enableSet())
        control.setEnabled(update.enabled());
    // Any value but 0 shows as checked, so a third state of 2 looks the same as 1. Radio comes
    // after and wins when both are set; what the handler did not set stays as it was.
    if (update.check())
        control.setChecked(*update.check() != 0);
    if (update.radio())
        control.setChecked(*update.radio());
    if (update.text())
        control.setCaption(*update.text());
}

} // namespace ui
