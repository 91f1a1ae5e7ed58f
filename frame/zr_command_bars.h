#pragma once
// The program's command-bar classes over the window system's: the collection and the button.

#include "platform/core/user_interaction.h"
#include "platform/ui/command_bars.h"
#include "platform/ui/runtime_classes.h"

#include <QPoint>

#include <functional>
#include <set>
#include <vector>

// A button of the program's bars: a snap from a popup goes to the main window by post; the
// expand item unfolds its popup into buttons; an item of a split popup becomes its face.
class CZRControlButton : public ui::Control {
public:
    using ui::Control::Control;
    void onExecute() override;
};

// One toolbar of the toolbars popup: 0 the program's, 2 an add-on's.
struct ToolBarListEntry {
    int kind = 0;
    unsigned barId = 0;
    QString title;
    bool visible = false;
};

// Takes the commands out of a menu at any depth; submenus left empty go, and so do separators
// that lead, end or double.
void RemoveMenuCommands(std::vector<platform::PopupMenuItem>& items, const std::set<unsigned>& ids);
// The same, keeping the commands `keep` answers true for.
void FilterMenuCommands(std::vector<platform::PopupMenuItem>& items,
                        const std::function<bool(unsigned)>& keep);

// Every ordinary toolbar of the frame. Until the main window first shows, a layout keeps its
// controls whatever they are.
class CZRToolBar : public ui::CommandBar {
public:
    using ui::CommandBar::CommandBar;
    bool shouldSerializeBar() const override;
};

// The frame's menu bar: its corner buttons of a maximised child follow the MDI client.
class CZRMenuBar : public ui::CommandBar {
public:
    using ui::CommandBar::CommandBar;
    bool shouldSerializeBar() const override;
    bool onHookMessage(ui::Window* window, const ui::Message& m, ui::LResult& result) override;
};

// The answer of both bar classes: true while the main frame has not shown yet.
bool SerializeUntilFirstShow(const ui::CommandBar& bar);

// A saved layout names its bars by class: the name of this bar's class, empty for a bar of
// another class; the same table makes them again, here and as rows of the framework's class list.
QString BarClassName(const ui::CommandBar& bar);
class CZRCommandBars;
std::unique_ptr<ui::CommandBar> CreateBarByClassName(CZRCommandBars& bars, const QString& className,
                                                     unsigned barId);
std::vector<ui::RuntimeClass> BarRuntimeClasses();
// A copy of a toolbar or the menu bar in a new bar of its own class: its id, title and controls,
// and with `recursive` the controls of their popups at any depth. Null for a bar of another class.
std::unique_ptr<ui::CommandBar> DuplicateBar(CZRCommandBars& bars, const ui::CommandBar& source,
                                             bool recursive);

class CZRCommandBars : public ui::CommandBars {
public:
    using ui::CommandBars::CommandBars;

    std::unique_ptr<ui::CommandBar> createBar(ui::CommandBar::Kind kind, unsigned barId) override;
    std::unique_ptr<ui::Control> createControl(ui::CommandBar* parent, ui::ControlType type,
                                               unsigned id) override;

    // The automenu bars' look at the frame's messages and keys before the frame's own handling.
    virtual bool OnFrameWndMsg(const ui::Message&, ui::LResult&) { return false; }
    virtual bool PreTranslateFrameMessage(const ui::Message&) { return false; }
    // Shows or hides the toolbar listed under command 700 + position, once per popup.
    void ToggleToolBar(unsigned id);
    // The popup of a right click on the bars: the toolbars to show or hide, the panes and the themes.
    std::vector<platform::PopupMenuItem> BuildToolBarsPopup();
    void ShowToolBarsPopup(QPoint at);
    void showContextMenu(ui::CommandBar*, QPoint at) override { ShowToolBarsPopup(at); }
    bool IsListedToolBar(const ui::CommandBar& bar) const;
    // The toolbars the last toolbars popup listed.
    std::vector<ToolBarListEntry> m_toolBarList;
};

// Toolbars the user makes (on the Customize sheet or torn off the main bar) take ids of this range.
inline constexpr unsigned kFirstUserToolBarId = 0xE800, kUserToolBarIdEnd = 0xE8FF;
inline constexpr unsigned kUserToolBarDocking = 0x3F; // any side or floating
// The lowest free id of the range, 0 when none is left.
unsigned FreeUserToolBarId(const ui::CommandBars& bars);
bool IsUserToolBar(const ui::CommandBar& bar);

// A command's caption on the bars: its tip text, else the kernel's name of it.
QString CommandCaption(unsigned id);

// Makes the popup's buttons only when needed (see ui::CommandBar::fillOnDemand): `make` adds the
// button of the index's id at the end. They come out as if made now: with the icons the image
// manager holds now and without the frame's creation override, as it is off now (while it is on,
// they are made now).
void FillPopupOnDemand(ui::CommandBar& popup, std::vector<unsigned> ids,
                       std::function<void(ui::CommandBar&, int index)> make);

// The command bars of a frame, for toggling and lookups by bar id.
CZRCommandBars* GetFrameCommandBars(ui::Window* frame);
