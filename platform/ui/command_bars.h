#pragma once
// Command bars: the menu bar, toolbars and popups of a frame, their controls by command id,
// the image manager and the shortcut manager.

#include "platform/ui/menu_template.h"
#include "platform/ui/window.h"

#include <QIcon>
#include <QKeySequence>
#include <QPoint>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;

namespace ui {

class CommandBar;
class CommandBars;
class FrameWindow;
class PropExchange;

namespace controlflag {
inline constexpr unsigned ManualUpdate = 8; // the update pass leaves enabled and checked alone
}

// Edit, ComboBox, CheckBox and Static are widget controls (platform/ui/bar_controls.h).
enum class ControlType { Button, Popup, SplitButtonPopup, Edit, ComboBox, CheckBox, Static };

// How a button on a toolbar shows: automatic and icon show the icon (the caption when there is
// none), the caption-below style puts the caption under the icon.
enum class ButtonStyle { Automatic = 0, Caption = 1, Icon = 2, IconAndCaption = 3, IconAndCaptionBelow = 4 };

// Where a toolbar may dock (bit flags of a bar's docking flags).
namespace dockflag {
inline constexpr unsigned Top = 0x1, Bottom = 0x2, Left = 0x4, Right = 0x8, Floating = 0x10;
inline constexpr unsigned HideWrap = 0x20, Stretched = 0x100000;
} // namespace dockflag

// One control of a bar: a command id with caption, tooltip, description, flags and a tag. A popup
// control owns the bar it opens. Bars share their controls: a control taken off a bar lives on
// while someone else (a registry of controls) still holds it.
class Control {
public:
    Control(CommandBar* parent, ControlType type, unsigned id);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    unsigned id() const { return id_; }
    void setId(unsigned id);
    ControlType type() const { return type_; }
    CommandBar* parent() const { return parent_; }
    CommandBar* popupBar() const { return popup_.get(); }

    QString caption() const;
    void setCaption(const QString& caption);
    QString tooltip() const;
    void setTooltip(const QString& tooltip);
    QString description() const { return description_; }
    void setDescription(const QString& description) { description_ = description; }
    unsigned flags() const { return flags_; }
    void setFlags(unsigned flags) { flags_ = flags; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // A text its owner gives it to find it again (the key of an inserted menu popup).
    QString parameter() const { return parameter_; }
    void setParameter(const QString& parameter) { parameter_ = parameter; }
    bool beginGroup() const { return beginGroup_; }
    void setBeginGroup(bool on);
    bool isVisible() const;
    void setVisible(bool visible);
    // Hidden while its menu shows only the common commands.
    void setCollapsed(bool collapsed);
    // The group of controls a tab toolbar shows together (empty: shown with every tab).
    QString category() const { return category_; }
    void setCategory(const QString& category) { category_ = category; }
    // Hidden while its bar shows another category.
    void setOutOfCategory(bool out);
    ButtonStyle style() const { return style_; }
    void setStyle(ButtonStyle style);
    // The height of its button on a toolbar, 0 for the bar's own.
    int height() const { return height_; }
    void setHeight(int pixels);
    bool isEnabled() const;
    void setEnabled(bool enabled);
    bool isChecked() const;
    void setChecked(bool checked);
    QIcon icon() const;
    void setIcon(const QIcon& icon);
    // The image manager's id of its icon: its command id until the user gives it another image.
    unsigned iconId() const { return iconId_ ? iconId_ : id_; }
    // Shows the image manager's icon of that id (none when it has none).
    void setIconId(unsigned iconId);

    // Carries out the control: by default sends WM_COMMAND with its id to the bars' site.
    virtual void onExecute();
    // A left double click on its toolbar button, after the click it began was carried out; true
    // when the control handled it (Qt then does not take it for another press).
    virtual bool onDoubleClick() { return false; }
    // Its popup is about to be laid out and shown: a control may add or remove controls beside it.
    virtual void onBarLayout() {}
    // The name the framework's class list makes it again by; empty for a control its kind and id
    // make.
    virtual QString runtimeClass() const { return {}; }
    // Takes the members of a control of its class (a copy is a new control, then this): texts,
    // parameter, style and image here; a derived control adds its own.
    virtual void copyFrom(const Control& from);
    // What the control keeps of its own with its bar's layout, stored and loaded.
    virtual void doPropExchange(PropExchange&) {}

    // Made when first needed (a bar's widget shows the control, or someone reads it): most
    // controls of a start-up stand on tabs and in popups never shown, and until then the control
    // keeps what its action would show.
    QAction* action() const;

protected:
    // For controls that show a widget: the action (a QWidgetAction) is theirs to make.
    Control(CommandBar* parent, ControlType type, unsigned id, QAction* action);
    // The action a control makes when first needed; one that shows a widget makes it here.
    virtual QAction* makeAction();

private:
    friend class CommandBar;
    void wireAction();
    bool shown() const { return visible_ && !collapsed_ && !outOfCategory_; }
    CommandBar* parent_;
    ControlType type_;
    unsigned id_;
    QString description_;
    QString parameter_;
    unsigned flags_ = 0;
    unsigned iconId_ = 0; // 0: the command id
    int tag_ = 0;
    bool beginGroup_ = false;
    bool visible_ = true;
    bool collapsed_ = false;
    bool outOfCategory_ = false;
    bool placed_ = false; // its action stands on the bar's widget
    QString category_;
    ButtonStyle style_ = ButtonStyle::Automatic;
    int height_ = 0;
    // What the action shows, while there is none.
    QString caption_;
    QString tooltip_;
    QIcon icon_;
    bool enabled_ = true;
    bool checkable_ = false;
    bool checked_ = false;
    mutable QAction* action_ = nullptr;
    QAction* separator_ = nullptr;
    std::unique_ptr<CommandBar> popup_;
};

// A bar of controls: toolbar, menu bar or popup. Its window gets the idle update message.
class CommandBar : public Window {
public:
    enum class Kind { ToolBar, MenuBar, Popup };

    CommandBar(CommandBars* owner, Kind kind, unsigned barId);
    ~CommandBar() override;

    Kind kind() const { return kind_; }
    unsigned barId() const { return barId_; }
    CommandBars* owner() const { return owner_; }
    // The control whose popup this bar is, null for other bars.
    Control* parentControl() const { return parentControl_; }
    QString title() const;
    void setTitle(const QString& title);
    bool isCloseable() const { return closeable_; }
    void setCloseable(bool on) { closeable_ = on; }
    bool hasContextMenu() const { return contextMenu_; }
    void setContextMenu(bool on) { contextMenu_ = on; }
    unsigned barFlags() const { return barFlags_; }
    void setBarFlags(unsigned flags) { barFlags_ = flags; }
    // The sides it may dock at, floating, and whether it takes its row alone (dockflag bits).
    unsigned dockingFlags() const { return dockingFlags_; }
    void enableDocking(unsigned flags);
    // The controls the bar had when made (the customize sheet's reset goes back to them).
    void recordInitialControls();
    const std::vector<unsigned>& initialControls() const { return initial_; }
    // Whether a saved layout keeps this bar's controls: only when they are no longer the ones
    // it was made with.
    virtual bool shouldSerializeBar() const;
    // A control the user dropped on the bar in the customize mode.
    virtual void onControlDropped(Control&) {}
    // The frame's messages pass here before the frame handles them; true takes the message.
    virtual bool onHookMessage(Window* window, const Message& m, LResult& result);
    // Lays the menu bar out again, so the corner buttons of a maximised child follow it.
    void refreshSysButtons();
    // Replaces the controls by buttons of the ids; 0 makes the next one begin a group.
    void setButtons(const std::vector<unsigned>& ids);
    void setIconSize(int pixels);
    bool isBarVisible() const;
    void setBarVisible(bool visible);
    // The user edited its controls (or those of its popups) by hand; a layout keeps them whole.
    bool isCustomized() const { return customized_; }
    void setCustomized(bool on) { customized_ = on; }

    int controlCount() const;
    Control* control(int index) const;
    Control* findControl(unsigned id, bool recursive = false) const;
    // Whether a control of the bar, or of its popups at any depth, has an id the test takes.
    bool holdsControl(const std::function<bool(unsigned)>& test) const;
    // The bar makes its controls only when someone needs them: `make` adds the button of the
    // index's id at the end. Until all are made the ids answer the count and the searches by id;
    // reading a control makes those up to it, opening the bar or changing its controls makes all.
    // Replacing all the controls first makes none of them.
    void fillOnDemand(std::vector<unsigned> ids, std::function<void(CommandBar&, int index)> make);
    // Adds a control at index (-1: at the end), made by the owner's control factory.
    Control* addControl(ControlType type, unsigned id, int index = -1);
    // Puts a control made for this bar at index (-1: at the end); null when it is not this
    // bar's or stands on it already.
    Control* insertControl(std::shared_ptr<Control> control, int index = -1);
    // A control of this bar's owner for the id, with its image, not yet on the bar.
    std::shared_ptr<Control> makeControl(ControlType type, unsigned id);
    int indexOf(const Control* control) const; // -1 when it is not on the bar
    void removeControl(int index);
    void removeAllControls();
    // Replaces the controls by the items of a menu: popups become popup controls.
    void loadMenu(const std::vector<MenuItem>& items);

    // Routes an update request for every control through the site and applies the results.
    void updateControls();
    // Shows the separators of the groups that have something to show, after the first such one.
    void tidySeparators();
    // Runs each time the popup is about to show, before its controls are updated; it may change
    // the controls.
    void setBeforeShow(std::function<void()> beforeShow) { beforeShow_ = std::move(beforeShow); }
    // The width the bar lays its controls out in (0: its own).
    int barWidth() const { return barWidth_; }
    void setBarWidth(int pixels) { barWidth_ = pixels; }
    // A popup the user may tear off into a toolbar of its own, with that title, bar id and width;
    // its menu shows a handle for it on top.
    struct TearOff {
        QString caption;
        unsigned barId = 0;
        int width = 0;
    };
    void setTearOff(const TearOff& tearOff);
    const TearOff* tearOff() const { return tearOff_ ? &*tearOff_ : nullptr; }
    void setTearOffWidth(int pixels);
    // What the handle does: the toolbar of the torn-off popup (null when it cannot be made),
    // floating at the screen point (none: at the pointer).
    CommandBar* tearOffNow(std::optional<QPoint> at = std::nullopt);

    QMenu* menu() const;
    QToolBar* toolBar() const;
    QMenuBar* menuBar() const;

    LResult defaultHandling(const Message& m) override;
    // The widget that shows the controls: the bar's own, or one inside it.
    QWidget* controlHost() const;

protected:
    // The widget that shows the controls, when it is not the bar's own widget.
    void setControlHost(QToolBar* host) { host_ = host; }

private:
    friend class Control;
    // A toolbar makes a button for every action it holds, shown or not: a control out of the
    // shown category stays off the bar's widget until its category shows. A popup's menu gets its
    // actions when it first opens, as most popups of a session never do.
    void placeAction(Control* control, int index);
    bool holdsBackActions() const { return kind_ == Kind::Popup && !opened_; }
    void liftAction(Control* control);
    void updatePlacement(Control* control);
    // A control that begins a group gets its separator action; others have none, as most never
    // begin one and each would cost the toolbar a widget.
    void placeSeparator(Control* control);
    void applyStyle(Control* control);
    void onMenuAboutToShow();
    void makeMenu();
    void addTearOffHandle();
    // Makes the controls left to be made on demand, up to the index (all when -1).
    void fill(int upTo = -1) const;

    CommandBars* owner_;
    Control* parentControl_ = nullptr;
    Kind kind_;
    unsigned barId_;
    QString title_; // what a menu not made yet takes
    bool closeable_ = false;
    bool contextMenu_ = true;
    unsigned barFlags_ = 0;
    unsigned dockingFlags_ = 0;
    QToolBar* host_ = nullptr;
    std::vector<unsigned> initial_;
    std::vector<std::shared_ptr<Control>> controls_;
    struct PendingFill {
        std::vector<unsigned> ids;
        std::function<void(CommandBar&, int)> make;
        int made = 0;
    };
    mutable std::unique_ptr<PendingFill> pending_; // taken by the first reader
    std::function<void()> beforeShow_;
    QAction* expander_ = nullptr; // shows the hidden commands of a menu
    QAction* tearOffHandle_ = nullptr;
    std::optional<TearOff> tearOff_;
    int barWidth_ = 0;
    bool expanded_ = false;
    bool customized_ = false;
    bool opened_ = false; // a popup's menu has been about to show
};

// One entry of a frame's key-to-command table.
struct Accelerator {
    WParam key = 0; // virtual key code
    Qt::KeyboardModifiers modifiers;
    unsigned command = 0;
};
// Reads "Ctrl+S" and the like; key 0 when the text names no key.
Accelerator parseAccelerator(const QString& keys, unsigned command);

class ShortcutManager {
public:
    void setAccelerators(std::vector<Accelerator> table) { table_ = std::move(table); }
    const std::vector<Accelerator>& accelerators() const { return table_; }
    // Detached, the table translates nothing (keys go to the focused control).
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // The command of a key-down message (its KeyInput payload gives the modifiers), 0 when none.
    unsigned translate(const Message& keyDown) const;
    // Names the shortcut texts use for the modifiers and special keys.
    void setKeyName(WParam virtualKey, const QString& name) { keyNames_[virtualKey] = name; }
    QString keyName(WParam virtualKey) const;
    // The text of a command's first shortcut ("Ctrl+S"), empty when it has none.
    QString shortcutText(unsigned command) const;
    // The text of one shortcut's keys, empty when it names no key.
    QString keysText(const Accelerator& a) const;

private:
    std::vector<Accelerator> table_;
    std::map<WParam, QString> keyNames_;
    bool enabled_ = true;
};

class ImageManager {
public:
    void setIcon(unsigned id, const QIcon& icon) { icons_[id] = icon; }
    void removeIcon(unsigned id) { icons_.erase(id); }
    QIcon icon(unsigned id) const;
    bool hasIcon(unsigned id) const { return icons_.count(id) != 0; }
    // An id above every command's for an image the user brings; 0 when none is left.
    unsigned freeUserIconId() const;
    static constexpr unsigned kFirstUserIcon = 0x100000, kUserIconEnd = 0x200000;
    static bool isUserIconId(unsigned id) { return id >= kFirstUserIcon && id < kUserIconEnd; }
    const std::map<unsigned, QIcon>& icons() const { return icons_; }

private:
    std::map<unsigned, QIcon> icons_;
};

struct CommandBarsOptions {
    int keyboardCues = 0;
    bool alwaysShowFullMenus = true;
    int tooltipStyle = 0;
    bool iconsWithShadow = false;
};

// The command bars of one frame (its site).
// Where a toolbar stands: its side, its row on that side (0 the first Qt lays out) and its order
// in the row; or floating, with its window's top left corner on the screen.
struct BarPlace {
    Qt::ToolBarArea area = Qt::TopToolBarArea;
    int row = 0;
    int index = 0;
    bool floating = false;
    QPoint at;
};

class CommandBars {
public:
    explicit CommandBars(FrameWindow* site = nullptr);
    virtual ~CommandBars();

    FrameWindow* site() const { return site_; }
    void setSite(FrameWindow* site) { site_ = site; }

    // Makes the menu bar from a menu; any previous menu bar goes. Null when there is no site.
    CommandBar* setMenu(const MenuTemplate& menu, const QString& title);
    CommandBar* menuBar() const { return menuBar_; }
    CommandBar* addToolBar(const QString& title, unsigned barId, Qt::ToolBarArea area = Qt::TopToolBarArea);
    // Takes a toolbar of a derived class, made for this collection.
    CommandBar* addToolBar(std::unique_ptr<CommandBar> bar, Qt::ToolBarArea area = Qt::TopToolBarArea);
    // Every bar in collection order: menu bar first, then the toolbars.
    std::vector<CommandBar*> bars() const;
    CommandBar* findBar(unsigned barId) const;
    // A popup of this collection, not shown.
    std::unique_ptr<CommandBar> createPopup() {
        return std::make_unique<CommandBar>(this, CommandBar::Kind::Popup, 0);
    }

    // The bar objects of the collection and the control objects a bar creates: derived
    // collections make derived ones.
    virtual std::unique_ptr<CommandBar> createBar(CommandBar::Kind kind, unsigned barId);
    virtual std::unique_ptr<Control> createControl(CommandBar* parent, ControlType type, unsigned id);

    // Makes the toolbar of a torn-off popup: its controls, title, bar id and width, then tells the
    // site (BarsTearOffDone with the new bar) and floats it at the screen point (none: at the
    // pointer). A bar of that id already there is shown instead, where it stands.
    CommandBar* tearOffPopup(const CommandBar& popup, std::optional<QPoint> at = std::nullopt);
    // Takes a toolbar of the collection off the frame and destroys it.
    void removeBar(CommandBar* bar);
    // Docks the bar in the row of the other, to its right.
    void dockRightOf(CommandBar* bar, CommandBar* neighbour);
    // Takes the bar out of its side into a window of its own at the screen point (none: beside
    // the main window's top left corner); the user docks it again by dragging its handle.
    void floatBar(CommandBar* bar, std::optional<QPoint> at = std::nullopt);
    // A toolbar's place as the window shows it; none for the menu bar, a popup, or without a site.
    std::optional<BarPlace> barPlace(const CommandBar* bar) const;
    // Puts the bars at their places, side by side and row by row after the bars already there;
    // each keeps its visibility.
    void placeBars(const std::vector<std::pair<CommandBar*, BarPlace>>& places);
    // Floating bars above the main window: one floated before the window showed would stay under
    // it where no window manager keeps tool windows on top.
    void raiseFloatingBars();
    // A right click on a toolbar whose context menu is on, at a screen point.
    virtual void showContextMenu(CommandBar*, QPoint) {}
    // Toolbar icons are 16 pixels, or the large size while large icons are on.
    void setLargeIconSize(int pixels);
    bool largeIcons() const { return largeIcons_; }
    void setLargeIcons(bool on);
    int iconSize() const { return largeIcons_ ? largeIconSize_ : 16; }

    CommandBarsOptions& options() { return options_; }
    ImageManager& images() { return images_; }
    ShortcutManager& shortcuts() { return shortcuts_; }
    void setHiddenCommands(std::vector<unsigned> ids) { hidden_ = {ids.begin(), ids.end()}; }
    bool isHiddenCommand(unsigned id) const { return hidden_.count(id) != 0; }
    // A hidden command the user chose shows in the short menus from then on.
    void markCommandUsed(unsigned id) { used_.insert(id); }
    bool isCommandUsed(unsigned id) const { return used_.count(id) != 0; }
    // The short menus forget which hidden commands were chosen.
    void resetUsageData() { used_.clear(); }

    void updateControls();
    void redraw();
    // While the user customizes the bars, controls show as themselves, not as what they expand to.
    bool isCustomizeMode() const { return customizeMode_; }
    void setCustomizeMode(bool on) { customizeMode_ = on; }
    // Offers a message of the site to every bar's hook; true when one took it.
    bool hookMessage(Window* window, const Message& m, LResult& result);

private:
    FrameWindow* site_;
    CommandBar* menuBar_ = nullptr;
    std::vector<std::unique_ptr<CommandBar>> bars_;
    CommandBarsOptions options_;
    ImageManager images_;
    ShortcutManager shortcuts_;
    std::set<unsigned> hidden_;
    std::set<unsigned> used_;
    int largeIconSize_ = 24;
    bool largeIcons_ = false;
    bool customizeMode_ = false;
};

// Applies an update object's outcome to a control (not to controls with the manual-update flag).
void applyUpdate(const CommandUpdate& update, Control& control);
// Routes the update request of one control through the target; an id whose update handlers set
// no enabled state is enabled exactly while a command handler takes it.
void routeUpdate(CommandTarget& target, CommandUpdate& update);

} // namespace ui
