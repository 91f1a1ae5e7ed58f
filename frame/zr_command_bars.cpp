/*
 * Creates the frame's bars and controls, builds the popup that lists the toolbars, and rearranges
 * a toolbar after a choice in one of its popups. createControl and createBar decide by id and kind
 * which class is made; a table of class names lets bars be recreated from a stored name.
 * BuildToolBarsPopup fills m_toolBarList and numbers its entries by position, and ToggleToolBar
 * turns such a number back into a bar, so the list must not change between the two.
 * ShowToolBarsPopup shows the popup and sends the chosen command to the frame.
 */
#include "frame/zr_command_bars.h"

#include "frame/auto_tool_bar.h"
#include "frame/control_adjustments.h"
#include "frame/default_toolbars.h"
#include "frame/find_combo_box.h"
#include "frame/frame_ids.h"
#include "frame/main_frame.h"
#include "frame/palettes.h"
#include "frame/profile_combo_box.h"
#include "frame/undo_list_popup.h"
#include "frame/user_commands.h"
#include "frame/view_group_lists.h"
#include "frame/zr_tab_tool_bar.h"
#include "kernel_api/cartula_api.h"
#include "kernel_api/documents/zr_3d_gateway.h"
#include "kernel_api/documents/zr_view_commands.h"
#include "kernel_api/messages.h"
#include "library/cartula_frame.h"
#include "panels/filter_controls.h"
#include "panels/sys_panel_toolbar.h"
#include "platform/core/texts.h"
#include "platform/ui/bar_customize.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/command_update.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/resource_menus.h"

#include <algorithm>
#include <functional>
#include <typeinfo>

namespace {

// The frame's own controls of an ordinary toolbar (not the system panel's or the automenu's,
// which make their own); null for a plain button.
std::unique_ptr<ui::Control> CreateToolBarControl(ui::CommandBar* toolBar, unsigned id) {
    if (dynamic_cast<CSysPanelToolbar*>(toolBar) || dynamic_cast<AutoToolBar*>(toolBar))
        return nullptr;
    if (id == CUndoListPopup::kUndo || id == CUndoListPopup::kRedo)
        return std::make_unique<CUndoListPopup>(toolBar, id);
    if (id == CProfileComboBox::kId)
        return std::make_unique<CProfileComboBox>(toolBar);
    if (id == CFindComboBox::kId)
        return std::make_unique<CFindComboBox>(toolBar);
    if (id == kModePopupCommand)
        return CreateModePopup(toolBar);
    return CreatePalette(toolBar, id);
}

} // namespace

std::unique_ptr<ui::Control> CZRCommandBars::createControl(ui::CommandBar* parent, ui::ControlType type,
                                                           unsigned id) {
    // Returned at once: this control gets none of the texts and adjustments below.
    if (id == CFilterConfigurationControl::kId)
        return std::make_unique<CFilterConfigurationControl>(parent);
    std::unique_ptr<ui::Control> control;
    if (id == CViewListControl::kId)
        control = std::make_unique<CViewListControl>(parent);
    else if (id == CGroupListControl::kId)
        control = std::make_unique<CGroupListControl>(parent);
    // The view and group lists are made for any parent, the other special controls only on
    // toolbars. What is left becomes a CZRControlButton, so control is set from there on.
    if (!control && parent && parent->kind() == ui::CommandBar::Kind::ToolBar)
        control = CreateToolBarControl(parent, id);
    if (!control)
        control = std::make_unique<CZRControlButton>(parent, type, id);
    // A control takes its caption and tooltip from its command's texts ("prompt\ntip").
    if (const QString caption = CommandCaption(id); !caption.isEmpty()) {
        control->setCaption(caption);
        control->setTooltip(caption);
    }
    auto* frame = dynamic_cast<CMainFrame*>(site());
    // Runs after the command texts, so a user command's own prompt replaces them as caption and
    // tooltip.
    if (const CZRUserCommand* command = frame ? frame->UserCommands().Find(id) : nullptr) {
        control->setCaption(command->m_prompt);
        control->setTooltip(command->m_prompt);
    }
    AfterCreateControl(*control, *this, frame && frame->IsControlCreationOverride());
    return control;
}

QString CommandCaption(unsigned id) {
    if (id == 0)
        return {};
    const QString text = platform::LoadText(id);
    if (text.isEmpty())
        return GetCmdStr(id).trimmed();
    // For "Opens a file\nOpen" the part behind the line break, "Open", is the caption; a text
    // without a break is used whole. A break at the very end gives an empty caption, and
    // createControl then leaves the control's own.
    const qsizetype tip = text.indexOf(QLatin1Char('\n'));
    return tip < 0 ? text : text.mid(tip + 1);
}

void FillPopupOnDemand(ui::CommandBar& popup, std::vector<unsigned> ids,
                       std::function<void(ui::CommandBar&, int index)> make) {
    ui::CommandBars* bars = popup.owner();
    auto* frame = dynamic_cast<CMainFrame*>(bars ? bars->site() : nullptr);
    // The delayed path below switches the override off while it makes the controls, so with the
    // override on they are made at once. The same goes for a popup without an owner, which has no
    // icons to read.
    if (!bars || (frame && frame->IsControlCreationOverride())) {
        for (int i = 0; i < int(ids.size()); ++i)
            make(popup, i);
        return;
    }
    // Icons are read now, in the order of ids, and compared by cacheKey when a control is finally
    // made; make must therefore leave its control at index.
    std::vector<QIcon> icons;
    icons.reserve(ids.size());
    for (unsigned id : ids)
        icons.push_back(bars->images().icon(id));
    popup.fillOnDemand(
        std::move(ids), [make = std::move(make), icons = std::move(icons)](ui::CommandBar& bar, int index) {
            // A context menu may be up when a reader first looks: the override is its, not ours.
            auto* frame = dynamic_cast<CMainFrame*>(bar.owner()->site());
            // The override is off only around make and is put back if it was on, so the menu that
            // set it keeps it.
            const bool override = frame && frame->IsControlCreationOverride();
            if (override)
                frame->SetControlCreationOverride(false);
            make(bar, index);
            if (override)
                frame->SetControlCreationOverride(true);
            // An icon given to a command since keeps off controls made before it.
            if (ui::Control* c = bar.control(index); c->icon().cacheKey() != icons[index].cacheKey())
                c->setIcon(icons[index]);
        });
}

std::unique_ptr<ui::CommandBar> CZRCommandBars::createBar(ui::CommandBar::Kind kind, unsigned barId) {
    switch (kind) {
    case ui::CommandBar::Kind::MenuBar:
        return std::make_unique<CZRMenuBar>(this, kind, barId);
    case ui::CommandBar::Kind::ToolBar:
        return std::make_unique<CZRToolBar>(this, kind, barId);
    case ui::CommandBar::Kind::Popup:
        break;
    }
    return ui::CommandBars::createBar(kind, barId);
}

void CZRCommandBars::ToggleToolBar(unsigned id) {
    // An id below ToggleToolBarFirst wraps round to a huge unsigned value and fails the same test
    // as one past the end. ToggleToolBarFirst + 2 is the third entry.
    const unsigned index = id - frameid::ToggleToolBarFirst;
    if (index >= m_toolBarList.size())
        return;
    // The bar is looked up by id, so one removed meanwhile is simply not found. The list serves
    // one toggle: once cleared, ids are refused until BuildToolBarsPopup fills it again.
    if (ui::CommandBar* bar = findBar(m_toolBarList[index].barId)) {
        bar->setBarVisible(!bar->isBarVisible());
        m_toolBarList.clear();
    }
}

// Until the main window has been shown, each bar counts as worth saving. The qualified call skips
// the virtual overrides below, which call this function and would recurse without end.
bool SerializeUntilFirstShow(const ui::CommandBar& bar) {
    const auto* frame = dynamic_cast<const CMainFrame*>(ui::mainWindow());
    return (frame && !frame->WasShown()) || bar.ui::CommandBar::shouldSerializeBar();
}

bool CZRToolBar::shouldSerializeBar() const {
    return SerializeUntilFirstShow(*this);
}

bool CZRMenuBar::shouldSerializeBar() const {
    return SerializeUntilFirstShow(*this);
}

bool CZRMenuBar::onHookMessage(ui::Window* window, const ui::Message& m, ui::LResult& result) {
    static const std::set<ui::MsgId> kChildLayoutMessages = {
        ui::msg::Size,       ui::msg::WindowPosChanged, ui::msg::MdiDestroy, ui::msg::MdiActivate,
        ui::msg::MdiRestore, ui::msg::MdiMaximize,      ui::msg::MdiTile,    ui::msg::MdiCascade};
    auto* site = dynamic_cast<ui::MdiFrameWindow*>(owner()->site());
    if (!site || !kChildLayoutMessages.count(m.id))
        return ui::CommandBar::onHookMessage(window, m, result);
    // For these messages the base handler gets the frame's active MDI child in place of the window
    // passed in. The system buttons are refreshed first, and only if there is such a child.
    const ui::WindowHandle active = static_cast<ui::WindowHandle>(site->send(ui::msg::MdiGetActive));
    ui::Window* child = ui::Window::fromHandle(active);
    if (child)
        refreshSysButtons();
    return ui::CommandBar::onHookMessage(child, m, result);
}

namespace {
using BarMaker = std::unique_ptr<ui::CommandBar> (*)(ui::CommandBars&, unsigned);
// Ties a stored class name to the function that makes such a bar and to the test that recognizes
// one.
struct BarClass {
    const char* name;
    BarMaker make;
    bool (*is)(const ui::CommandBar&);
};
// typeid compares the exact class: a bar of a class derived from Bar does not match, so it is not
// stored under its base's name.
template <class Bar> bool IsOf(const ui::CommandBar& bar) {
    return typeid(bar) == typeid(Bar);
}
// The class names are stored in layouts: never rename one.
const BarClass kBarClasses[] = {
    {"CZRToolBar",
     [](ui::CommandBars& bars, unsigned id) -> std::unique_ptr<ui::CommandBar> {
         return std::make_unique<CZRToolBar>(&bars, ui::CommandBar::Kind::ToolBar, id);
     },
     IsOf<CZRToolBar>},
    {"CZRMenuBar",
     [](ui::CommandBars& bars, unsigned id) -> std::unique_ptr<ui::CommandBar> {
         return std::make_unique<CZRMenuBar>(&bars, ui::CommandBar::Kind::MenuBar, id);
     },
     IsOf<CZRMenuBar>},
    {"CZRTabToolBar",
     [](ui::CommandBars& bars, unsigned id) -> std::unique_ptr<ui::CommandBar> {
         return std::make_unique<CZRTabToolBar>(&bars, id);
     },
     IsOf<CZRTabToolBar>},
};
} // namespace

QString BarClassName(const ui::CommandBar& bar) {
    for (const BarClass& c : kBarClasses)
        if (c.is(bar))
            return QLatin1String(c.name);
    return {};
}

std::unique_ptr<ui::CommandBar> CreateBarByClassName(CZRCommandBars& bars, const QString& className,
                                                     unsigned barId) {
    // Names must match exactly, case included; an unknown one gives null.
    for (const BarClass& c : kBarClasses)
        if (className == QLatin1String(c.name))
            return c.make(bars, barId);
    return nullptr;
}

std::vector<ui::RuntimeClass> BarRuntimeClasses() {
    std::vector<ui::RuntimeClass> classes;
    for (const BarClass& c : kBarClasses)
        classes.push_back({QLatin1String(c.name), c.make, {}, {}});
    return classes;
}

std::unique_ptr<ui::CommandBar> DuplicateBar(CZRCommandBars& bars, const ui::CommandBar& source,
                                             bool recursive) {
    const QString className = BarClassName(source);
    // Tab toolbars and bars outside the table are not copied. Past this test the name is known to
    // be in the table, so copy cannot be null.
    if (className != QLatin1String("CZRToolBar") && className != QLatin1String("CZRMenuBar"))
        return nullptr;
    std::unique_ptr<ui::CommandBar> copy = CreateBarByClassName(bars, className, source.barId());
    copy->setTitle(source.title());
    for (int i = 0; i < source.controlCount(); ++i)
        ui::copyControl(*source.control(i), *copy, -1, recursive);
    return copy;
}

CZRCommandBars* GetFrameCommandBars(ui::Window* frame) {
    auto* f = dynamic_cast<ui::FrameWindow*>(frame);
    return f ? dynamic_cast<CZRCommandBars*>(f->commandBars()) : nullptr;
}

namespace {

constexpr unsigned kToolbarsMenu = 1100;
constexpr unsigned kThemesTitle = 42295;
constexpr unsigned kPdmOnlyToolBarTitle = 13588;
constexpr unsigned kAssemblyPane = 814, k3DPane = 785;
constexpr std::pair<unsigned, unsigned> kThemeItems[] = {{1179, 42371}, {1185, 42377}, {1180, 42372},
                                                         {1181, 42373}, {1182, 42374}, {1184, 42376},
                                                         {1183, 42375}, {1186, 42378}};
// Commands 700-749: a toolbar past the 50th gets no entry.
constexpr std::size_t kMaxListed = 50;
constexpr unsigned kNeverListed[] = {1001, 1002};

bool IsPdmOn() {
    return ZRCartulaAPI::Instance().IsOn() || Tessel().IsIntegrationOn();
}

bool Is3DPresent() {
    ZR3DGateway* g = Get3DGateway();
    return g && g->IsPresent();
}

// Entries start enabled and unchecked; ShowToolBarsPopup asks for the real states later.
platform::PopupMenuItem ItemOf(const ui::MenuItem& item) {
    platform::PopupMenuItem result{item.id, item.text, true, false, {}};
    for (const ui::MenuItem& inner : item.items)
        result.items.push_back(ItemOf(inner));
    return result;
}

// A submenu heading may have id 0 too, as the themes entry does, so the empty item list is part of
// the test.
bool IsSeparator(const platform::PopupMenuItem& item) {
    return item.id == 0 && item.items.empty();
}

} // namespace

void RemoveMenuCommands(std::vector<platform::PopupMenuItem>& items, const std::set<unsigned>& ids) {
    FilterMenuCommands(items, [&](unsigned id) { return ids.count(id) == 0; });
}

void FilterMenuCommands(std::vector<platform::PopupMenuItem>& items,
                        const std::function<bool(unsigned)>& keep) {
    // Builds a new list, so that a separator can be judged by what was kept before it: A,
    // separator, B, separator, C without B becomes A, separator, C.
    std::vector<platform::PopupMenuItem> kept;
    for (platform::PopupMenuItem& item : items) {
        // Noted before the recursion, which may empty the item: an emptied submenu with id 0 would
        // otherwise pass for a separator. It is dropped instead.
        const bool submenu = !item.items.empty();
        if (submenu) {
            FilterMenuCommands(item.items, keep);
            if (item.items.empty())
                continue;
        } else if (item.id != 0 && !keep(item.id)) {
            continue;
        }
        // A separator never leads, follows another or ends the menu.
        if (IsSeparator(item) && (kept.empty() || IsSeparator(kept.back())))
            continue;
        kept.push_back(std::move(item));
    }
    while (!kept.empty() && IsSeparator(kept.back()))
        kept.pop_back();
    items = std::move(kept);
}

bool CZRCommandBars::IsListedToolBar(const ui::CommandBar& bar) const {
    if (bar.kind() != ui::CommandBar::Kind::ToolBar || !bar.hasContextMenu() || !bar.isCloseable())
        return false;
    if (std::find(std::begin(kNeverListed), std::end(kNeverListed), bar.barId()) != std::end(kNeverListed))
        return false;
    if (!bar.widget() || bar.title().isEmpty())
        return false;
    // Without PDM this toolbar is offered only while it is on screen, so that it can still be
    // hidden.
    if (!IsPdmOn() && bar.title() == platform::LoadText(kPdmOnlyToolBarTitle))
        return bar.isBarVisible();
    return true;
}

std::vector<platform::PopupMenuItem> CZRCommandBars::BuildToolBarsPopup() {
    m_toolBarList.clear();
    std::vector<platform::PopupMenuItem> popup;
    // Only the items inside the resource's first menu are used; without the resource the popup has
    // just the themes.
    if (const auto menu = LoadMenuResource(kToolbarsMenu); menu && !menu->items.empty())
        for (const ui::MenuItem& item : menu->items.front().items)
            popup.push_back(ItemOf(item));
    // The pane entries the installed PDM product and 3D module leave.
    std::set<unsigned> removed;
    // The assembly pane needs both PDM and 3D, so either one missing removes it. The 3D pane goes
    // whenever 3D is absent, the other four entries only without PDM.
    if (!IsPdmOn()) {
        removed = {787, 788, 789, 791, kAssemblyPane};
        if (!Is3DPresent())
            removed.insert(k3DPane);
    } else if (!Is3DPresent()) {
        removed = {kAssemblyPane, k3DPane};
    }
    RemoveMenuCommands(popup, removed);
    // With the integration on, these entries take their panes' titles, the ampersand making the
    // first letter the access key.
    if (Tessel().IsIntegrationOn()) {
        const std::pair<unsigned, QString> titles[] = {{787, CCartulaFrame::GetPaneTitle(2, false)},
                                                       {788, CCartulaFrame::GetPaneTitle(0, false)},
                                                       {789, CCartulaFrame::GetPaneTitle(1, false)},
                                                       {kAssemblyPane, CCartulaAssemblyWnd::GetPaneTitle()}};
        for (platform::PopupMenuItem& item : popup)
            for (const auto& [id, title] : titles)
                if (item.id == id)
                    item.text = QLatin1Char('&') + title;
    }
    if (!popup.empty() && !popup.front().items.empty()) {
        // The cap applies before the sort, so past 50 it is the order of bars() that decides which
        // toolbars are left out.
        for (ui::CommandBar* bar : bars())
            if (IsListedToolBar(*bar) && m_toolBarList.size() < kMaxListed)
                m_toolBarList.push_back({0, bar->barId(), bar->title(), bar->isBarVisible()});
        // Sorting comes before the ids are given out, since an entry's id is its place in the
        // sorted list. By code units, "Zoom" (Z is 90) precedes "axes" (a is 97).
        std::stable_sort(m_toolBarList.begin(), m_toolBarList.end(), [](const auto& a, const auto& b) {
            if (a.kind != b.kind)
                return a.kind < b.kind;
            // UTF-16 code units, case-sensitive.
            return std::lexicographical_compare(a.title.utf16(), a.title.utf16() + a.title.size(),
                                                b.title.utf16(), b.title.utf16() + b.title.size());
        });
        std::vector<platform::PopupMenuItem>& toolbars = popup.front().items;
        // The first item the resource has in this submenu gives way to the toolbar entries; what
        // follows it stays below them.
        toolbars.erase(toolbars.begin());
        std::vector<platform::PopupMenuItem> entries;
        for (std::size_t i = 0; i < m_toolBarList.size(); ++i) {
            const ToolBarListEntry& e = m_toolBarList[i];
            if (i > 0 && e.kind != m_toolBarList[i - 1].kind)
                entries.push_back({});
            entries.push_back(
                {frameid::ToggleToolBarFirst + static_cast<unsigned>(i), e.title, true, e.visible, {}});
        }
        toolbars.insert(toolbars.begin(), entries.begin(), entries.end());
    }
    platform::PopupMenuItem themes{0, platform::LoadText(kThemesTitle), true, false, {}};
    for (auto [id, text] : kThemeItems)
        themes.items.push_back({id, platform::LoadText(text), true, false, {}});
    popup.push_back(std::move(themes));
    return popup;
}

void CZRCommandBars::ShowToolBarsPopup(QPoint at) {
    ui::FrameWindow* frame = site();
    if (!frame)
        return;
    std::vector<platform::PopupMenuItem> items = BuildToolBarsPopup();
    // The entries show the state of their commands, as the menus do.
    std::function<void(std::vector<platform::PopupMenuItem>&)> update = [&](auto& list) {
        for (platform::PopupMenuItem& item : list) {
            if (!item.items.empty()) {
                update(item.items);
                continue;
            }
            // Separators have no command, and the toolbar entries already carry their check mark
            // from BuildToolBarsPopup.
            if (item.id == 0 ||
                (item.id >= frameid::ToggleToolBarFirst && item.id <= frameid::ToggleToolBarLast))
                continue;
            ui::CommandUpdate u(item.id);
            u.inMenu = true;
            ui::routeUpdate(*frame, u);
            // A command whose enabled state nobody sets stays enabled.
            item.enabled = !u.enableSet() || u.enabled();
            if (u.check())
                item.checked = *u.check() != 0;
        }
    };
    update(items);
    // items is moved into the call, so the states must be up to date by here; a result of 0 sends
    // no command.
    const unsigned chosen = platform::CurrentUserInteraction().PopupMenu(
        {frame->widget(), at.x(), at.y(), false, std::move(items)});
    if (chosen)
        frame->send(ui::msg::Command, chosen);
}

namespace {

// The snap commands, which a popup hands to the main window by post.
constexpr unsigned kSnapCommands[] = {1275, 1276, 1273, 1813, 1997, 1270, 1968, 1274,
                                      1969, 1794, 1271, 1272, 1970, 1277, 1278};
constexpr unsigned kSnapsLocked = 1811, kExpandItem = 1202;

// Climbs from a popup through the control that holds it to the bar at the top, however deep the
// popups are nested; null in, null out.
ui::CommandBar* RootBar(ui::CommandBar* bar) {
    while (bar && bar->parentControl())
        bar = bar->parentControl()->parent();
    return bar;
}

std::vector<unsigned> IdsOf(const ui::CommandBar& bar) {
    std::vector<unsigned> ids;
    for (int i = 0; i < bar.controlCount(); ++i)
        ids.push_back(bar.control(i)->id());
    return ids;
}

} // namespace

void CZRControlButton::onExecute() {
    ui::CommandBar* popup = parent();
    ui::CommandBar* bar = RootBar(popup);
    // From here on bar is set only when the chain of popups starts at a toolbar; popups of other
    // bars cause no rearranging.
    if (bar && bar->kind() != ui::CommandBar::Kind::ToolBar)
        bar = nullptr;
    // A snap command is posted to the main window, so it runs after this call has returned, and
    // the base handler is skipped. The popup is asked to refresh the state of its commands.
    if (std::find(std::begin(kSnapCommands), std::end(kSnapCommands), id()) != std::end(kSnapCommands)) {
        if (ui::Window* main = ui::mainWindow())
            main->post(ui::msg::Command, id(), 0);
        if (popup)
            popup->post(ui::msg::IdleUpdateCmdUi, 0, 0);
        return;
    }
    ui::Control::onExecute();
    // When popup equals bar, the button stands directly on the toolbar and there is nothing to
    // rearrange.
    if (id() == kSnapsLocked || !bar || !popup || popup == bar)
        return;
    if (id() == kExpandItem) {
        // The toolbar's control that owns this popup is found by equal id lists, not by pointer;
        // the first visible match is taken.
        const std::vector<unsigned> ids = IdsOf(*popup);
        int at = -1;
        for (int i = 0; i < bar->controlCount() && at < 0; ++i) {
            const ui::Control* c = bar->control(i);
            if (c->isVisible() && c->popupBar() && IdsOf(*c->popupBar()) == ids)
                at = i;
        }
        if (at < 0)
            return;
        auto* main = dynamic_cast<CZRTabToolBar*>(bar);
        // The ids were copied beforehand, as the popup may go with its control.
        bar->removeControl(at);
        int k = 0;
        // The last id is left out: 10, 11, 1202 puts buttons 10 and 11 at positions at and at + 1.
        for (std::size_t i = 0; i + 1 < ids.size(); ++i, ++k) {
            ui::Control* button = bar->addControl(ui::ControlType::Button, ids[i], at + k);
            button->setBeginGroup(k == 0);
            button->setTooltip(GetStrWithoutCommandLetters(button->tooltip()));
            // On a tab toolbar the new buttons take the selected tab's caption as their category,
            // and show captions below the icons if the bar shows prompts.
            if (main && main->selectedTab() >= 0) {
                button->setCategory(main->tab(main->selectedTab()).caption);
                if (main->IsShowPrompts())
                    button->setStyle(ui::ButtonStyle::IconAndCaptionBelow);
            }
        }
        // k is the number of buttons added, so at + k is the first control behind them; the next
        // visible one starts a new group to keep them apart.
        for (int i = at + k; i < bar->controlCount(); ++i)
            if (bar->control(i)->isVisible()) {
                bar->control(i)->setBeginGroup(true);
                break;
            }
        if (main)
            main->updateTabs();
        return;
    }
    // The first visible split button whose popup holds the chosen command takes over its id and
    // texts, so the last choice is then on the button itself.
    for (int i = 0; i < bar->controlCount(); ++i) {
        ui::Control* split = bar->control(i);
        if (split->isVisible() && split->type() == ui::ControlType::SplitButtonPopup && split->popupBar() &&
            split->popupBar()->findControl(id())) {
            const QString tip = GetStrWithoutCommandLetters(tooltip());
            split->setId(id());
            split->setTooltip(tip);
            split->setCaption(tip);
            return;
        }
    }
}

// Returns the lowest free id; 0 means the range is used up, so callers must not take it for an id.
unsigned FreeUserToolBarId(const ui::CommandBars& bars) {
    // Ids of the frame's own bars (the status line's) are never handed out.
    for (unsigned id = kFirstUserToolBarId; id < kUserToolBarIdEnd; ++id)
        if (id != ui::cmdid::StatusBar && !bars.findBar(id))
            return id;
    return 0;
}

bool IsUserToolBar(const ui::CommandBar& bar) {
    return bar.kind() == ui::CommandBar::Kind::ToolBar && bar.barId() >= kFirstUserToolBarId &&
           bar.barId() < kUserToolBarIdEnd;
}
