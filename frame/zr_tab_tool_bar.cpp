/*
 * Runs the main bar, whose tabs are command sets, each described by a record with its id,
 * visibility and shortcut. A tab's data is the 1-based number of its record, so tabs can stand in
 * another order than the records. On the idle message OnIdleSwitch asks GetViewCommandSets what
 * the active view wants and selects that tab; setSelectedItem writes a choice back, so that the
 * next idle pass agrees with it. Buttons belong to a tab by category, which equals its caption.
 * DoPropExchange stores and loads the state, and MergeToolBar takes it over from another bar.
 */
#include "frame/zr_tab_tool_bar.h"

#include "frame/default_toolbars.h"
#include "frame/zr_command_bars.h"
#include "kernel_api/documents/kernel_windows.h"
#include "kernel_api/documents/zr_3d_gateway.h"
#include "kernel_api/documents/zr_view.h"
#include "kernel_api/messages.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/zr_options.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/messages.h"
#include "platform/ui/prop_exchange.h"

#include <QTabBar>

#include <algorithm>
#include <array>

namespace commandset {
// Each use defines a function whose static id is parsed on the first call, so it is ready even
// when another static's initialisation asks for it.
#define OSTREL_COMMAND_SET(name, text)                                                                       \
    const QUuid& name() {                                                                                    \
        static const QUuid set = QUuid::fromString(QLatin1String(text));                                     \
        return set;                                                                                          \
    }
OSTREL_COMMAND_SET(Startup, "{AEF7C36F-05A6-4166-A395-A6FB25CD0F3D}")
OSTREL_COMMAND_SET(TwoD, "{D773CF70-44FC-4055-ACC1-FA1AB0FDB95A}")
OSTREL_COMMAND_SET(Sketch, "{2557C777-3AA3-4DE3-9C16-108D2E13BB03}")
OSTREL_COMMAND_SET(ThreeD, "{84452293-56D2-4E91-BF71-BDD2EED1B4D5}")
OSTREL_COMMAND_SET(EdH, "{CEEF5872-2AAF-406D-AB42-7EFC62801C51}")
OSTREL_COMMAND_SET(EdI, "{15040711-B83D-46FB-BDF7-3AC49ACB145E}")
OSTREL_COMMAND_SET(Workplane, "{921ACC19-6449-482A-8E3E-F5CFB8225DAB}")
OSTREL_COMMAND_SET(WorkplaneSketch, "{7E18D530-B63A-4B30-90F7-2ABEC836DDD0}")
#undef OSTREL_COMMAND_SET
} // namespace commandset

namespace {

// Indexed by view kind: 0 with no view, 1 for a 2D drawing, 2 for other views. The array is shared
// by all bars, so a change through SetDefaultCommandSet reaches each of them.
std::array<QUuid, 3>& DefaultSets() {
    static std::array<QUuid, 3> sets = {commandset::Startup(), commandset::TwoD(), commandset::ThreeD()};
    return sets;
}

// The buttons that lead an add-on's set when it asks for the standard ones.
std::vector<unsigned> StandardButtons() {
    // A 0 marks the start of a group. TearOffCommandSet relies on 1115 and 1117 closing this list:
    // it cuts up to the last of them to drop the standard buttons.
    std::vector<unsigned> ids = {1065};
    if (Get3DGateway() && Get3DGateway()->IsPresent())
        ids.push_back(1064);
    ids.insert(ids.end(), {1072, 0, 1001, 1029, 1027, 0, 1115, 1117, 0});
    return ids;
}

// Bits 4, 8 and 16 stand for Shift, Control and Alt, and other bits are ignored: 12 gives Shift
// with Control.
Qt::KeyboardModifiers ModifiersOf(int accelMod) {
    Qt::KeyboardModifiers m;
    if (accelMod & 4)
        m |= Qt::ShiftModifier;
    if (accelMod & 8)
        m |= Qt::ControlModifier;
    if (accelMod & 16)
        m |= Qt::AltModifier;
    return m;
}

QString GuidText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

CZRTabToolBar* GetMainBar(ui::CommandBars* bars) {
    if (!bars)
        return nullptr;
    for (ui::CommandBar* bar : bars->bars())
        if (auto* main = dynamic_cast<CZRTabToolBar*>(bar))
            return main;
    return nullptr;
}

CZRTabToolBar::CZRTabToolBar(ui::CommandBars* owner, unsigned barId) : ui::TabToolBar(owner, barId) {
    setTabStripShown(m_showTabs);
}

ui::ControlType CZRTabToolBar::controlTypeOf(unsigned id) const {
    return id == kModePopupCommand ? ui::ControlType::Popup : ui::ControlType::Button;
}

// Returns 0 on success. A kind out of range changes nothing and returns its distance from 2, which
// cannot be 0 there: 3 gives 1 and -1 gives -3.
int CZRTabToolBar::SetDefaultCommandSet(int viewKind, const QUuid& set) {
    if (viewKind < 0 || viewKind > 2)
        return viewKind - 2;
    DefaultSets()[static_cast<std::size_t>(viewKind)] = set;
    return 0;
}

QUuid CZRTabToolBar::DefaultCommandSet(int viewKind) {
    return viewKind >= 0 && viewKind <= 2 ? DefaultSets()[static_cast<std::size_t>(viewKind)] : QUuid();
}

const CommandSetTabInfo* CZRTabToolBar::RecordOf(int item) const {
    if (item < 0 || item >= tabCount() || m_records.empty())
        return nullptr;
    // The data counts records from 1: a tab with data 3 has m_records[2]. Data 0 means the newest
    // record, and a number beyond the records gives null.
    const int data = tabData(item);
    if (data == 0)
        return &m_records.back();
    return data >= 1 && data <= static_cast<int>(m_records.size()) ? &m_records[data - 1] : nullptr;
}

CommandSetTabInfo* CZRTabToolBar::RecordOf(int item) {
    return const_cast<CommandSetTabInfo*>(std::as_const(*this).RecordOf(item));
}

QUuid CZRTabToolBar::SetOf(int item) const {
    const CommandSetTabInfo* r = RecordOf(item);
    return r ? r->id : QUuid();
}

int CZRTabToolBar::AppendTab(const QString& caption, const std::vector<unsigned>& ids,
                             CommandSetTabInfo record, int at) {
    // The record goes in first, so that the new size is its number: with four records already
    // there, the tab gets data 5 wherever it is inserted. Erasing or reordering records would make
    // the data of existing tabs point at the wrong ones.
    m_records.push_back(std::move(record));
    const int item = insertCategory(at, caption, ids, static_cast<int>(m_records.size()));
    const CommandSetTabInfo& r = m_records.back();
    // A set marked invisible still shows its tab while it is the selected one; with the strip off
    // no tab is shown.
    setTabShown(item, m_showTabs && (r.Visible || item == selectedTab()));
    // Run again over all buttons, because the new tab's buttons may still lack the caption style.
    if (m_showPrompts)
        SetShowPrompts(true);
    return item;
}

void CZRTabToolBar::AddCommandSet(const QString& caption, const std::vector<unsigned>& ids, const QUuid& set,
                                  bool visible) {
    CommandSetTabInfo record;
    record.id = set;
    record.Visible = visible;
    AppendTab(caption, ids, record, -1);
}

namespace {
std::vector<unsigned> CommandSetButtons(const std::vector<unsigned>& ids, bool standardButtons) {
    // The popup that lists the tabs leads the set in a group of its own; the standard buttons,
    // when asked for, come before the add-on's.
    std::vector<unsigned> buttons = {kModePopupCommand, 0};
    if (standardButtons) {
        const std::vector<unsigned> standard = StandardButtons();
        buttons.insert(buttons.end(), standard.begin(), standard.end());
    }
    buttons.insert(buttons.end(), ids.begin(), ids.end());
    return buttons;
}
} // namespace

void CZRTabToolBar::InsertCommandSet(const QString& caption, const std::vector<unsigned>& ids,
                                     const QUuid& set, const QString& appKey, const QUuid* before,
                                     bool visible, bool standardButtons) {
    // A set that is not found gives -1, the same position AddCommandSet passes.
    const int at = before ? FindCommandSet(*before) : -1;
    CommandSetTabInfo record;
    record.id = set;
    record.AppKey = appKey;
    record.Visible = visible;
    AppendTab(caption, CommandSetButtons(ids, standardButtons), record, at);
}

bool CZRTabToolBar::HasCommandSetButtons(int item) const {
    // The lookup goes by caption, so tabs with equal captions count as having the same buttons.
    return item >= 0 && item < tabCount() && hasCategoryControls(tab(item).caption);
}

void CZRTabToolBar::FillCommandSet(int item, const std::vector<unsigned>& ids, bool standardButtons) {
    // A tab that has buttons is left alone, so a repeated call does not add them twice.
    if (item < 0 || item >= tabCount() || HasCommandSetButtons(item))
        return;
    addCategoryControls(tab(item).caption, CommandSetButtons(ids, standardButtons));
    if (m_showPrompts)
        SetShowPrompts(true);
}

int CZRTabToolBar::AddUserCommandSet(const QString& caption, const std::vector<unsigned>& ids) {
    CommandSetTabInfo record;
    // A fresh id keeps the user's set apart from other sets even when the captions are equal.
    record.id = QUuid::createUuid();
    record.User = true;
    const int item = AppendTab(caption, ids, record, -1);
    // AppendTab lets m_showTabs decide; a set the user has just made is shown whatever that flag
    // says.
    setTabShown(item, true);
    return item;
}

int CZRTabToolBar::FindCommandSet(const QUuid& set) const {
    // The first match wins. A null id also matches a tab without a record, as SetOf answers null
    // for it.
    for (int i = 0; i < tabCount(); ++i)
        if (SetOf(i) == set)
            return i;
    return -1;
}

bool CZRTabToolBar::GetTabCommandSet(int item, QUuid& set) const {
    // On false `set` keeps the caller's value.
    const CommandSetTabInfo* r = RecordOf(item);
    if (!r)
        return false;
    set = r->id;
    return true;
}

bool CZRTabToolBar::IsTabVisible(int item) const {
    const CommandSetTabInfo* r = RecordOf(item);
    return r && r->Visible;
}

void CZRTabToolBar::SetTabVisible(int item, bool visible) {
    if (CommandSetTabInfo* r = RecordOf(item)) {
        r->Visible = visible;
        setTabShown(item, visible);
    }
}

bool CZRTabToolBar::IsTabUser(int item) const {
    const CommandSetTabInfo* r = RecordOf(item);
    return r && r->User;
}

int CZRTabToolBar::GetTabAccelKey(int item) const {
    const CommandSetTabInfo* r = RecordOf(item);
    return r ? r->AccelKey : 0;
}

int CZRTabToolBar::GetTabAccelMod(int item) const {
    const CommandSetTabInfo* r = RecordOf(item);
    return r ? r->AccelMod : 0;
}

void CZRTabToolBar::SetTabShortcut(int item, int key, int modifiers) {
    if (CommandSetTabInfo* r = RecordOf(item)) {
        r->AccelKey = key;
        r->AccelMod = modifiers;
    }
}

bool CZRTabToolBar::GetTabMenuText(int item, QString& text) const {
    const CommandSetTabInfo* r = RecordOf(item);
    if (!r)
        return false;
    text = tab(item).caption;
    // The keys follow the caption after a tab character, the usual form of a menu text. Without an
    // owner, a key or a name for the keys, the caption stands alone.
    if (r->AccelKey != 0 && owner()) {
        const QString keys = owner()->shortcuts().keysText(
            {static_cast<ui::WParam>(r->AccelKey), ModifiersOf(r->AccelMod), 0});
        if (!keys.isEmpty())
            text += QLatin1Char('\t') + keys;
    }
    return true;
}

void CZRTabToolBar::ShowTabsKeeping(const QUuid& kept) {
    // `kept` saves a hidden set's tab from disappearing, but does not override m_showTabs.
    for (int i = 0; i < tabCount(); ++i)
        setTabShown(i, m_showTabs && (IsTabVisible(i) || SetOf(i) == kept));
}

void CZRTabToolBar::SetShowTabs(bool on) {
    if (m_showTabs == on)
        return;
    // Set before ShowTabsKeeping, which reads it. With the strip going off, the kept id has no
    // effect and a null one will do.
    m_showTabs = on;
    ShowTabsKeeping(on ? GetViewCommandSets(ZRGetActiveView()).kept : QUuid());
    setTabStripShown(on);
}

void CZRTabToolBar::SetLock(bool on) {
    m_lock = on;
    // While locked, GetViewCommandSets answers m_defaultState instead of asking the view, so
    // storing the selected set here holds the bar on it. Unlocking puts back the default for no
    // view.
    if (on) {
        if (selectedTab() >= 0)
            m_defaultState = SetOf(selectedTab());
    } else {
        m_defaultState = DefaultCommandSet(0);
    }
}

void CZRTabToolBar::SetLargeIcons(bool on) {
    m_largeIcons = on;
    setIconSize(on ? 24 : 16);
    if (owner())
        owner()->redraw();
}

void CZRTabToolBar::SetShowPrompts(bool on) {
    // Other styles are left as they are, so a repeated call changes nothing more. The way back is
    // not exact: an Automatic button that was given a caption returns as Icon.
    for (int i = 0; i < controlCount(); ++i) {
        ui::Control* c = control(i);
        if (on && (c->style() == ui::ButtonStyle::Icon || c->style() == ui::ButtonStyle::Automatic))
            c->setStyle(ui::ButtonStyle::IconAndCaptionBelow);
        else if (!on && c->style() == ui::ButtonStyle::IconAndCaptionBelow)
            c->setStyle(ui::ButtonStyle::Icon);
    }
    m_showPrompts = on;
}

void CZRTabToolBar::RenameCategory(const QString& from, const QString& to) {
    // The tab's own caption is not touched here. It has to change along with the category, or the
    // buttons no longer match their tab.
    for (int i = 0; i < controlCount(); ++i)
        if (control(i)->category() == from)
            control(i)->setCategory(to);
}

void CZRTabToolBar::UpdateTabShortcuts() {
    if (!owner())
        return;
    ui::ShortcutManager& shortcuts = owner()->shortcuts();
    std::vector<ui::Accelerator> table = shortcuts.accelerators();
    // The old tab entries go first, so that calling this again neither doubles shortcuts nor
    // leaves those of removed tabs; entries of other commands stay. A tab's command is its
    // position, tab 2 having TabCommandFirst + 2, so the table is out of date once tabs are
    // inserted or moved.
    std::erase_if(table, [](const ui::Accelerator& a) {
        return a.command >= mainbar::TabCommandFirst && a.command <= mainbar::TabCommandLast;
    });
    // Tabs past the last tab command get no shortcut.
    for (int i = 0; i < std::min(tabCount(), mainbar::TabCommandCount); ++i)
        if (const int key = GetTabAccelKey(i); key != 0)
            table.push_back({static_cast<ui::WParam>(key), ModifiersOf(GetTabAccelMod(i)),
                             mainbar::TabCommandFirst + static_cast<unsigned>(i)});
    shortcuts.setAccelerators(std::move(table));
}

QUuid CZRTabToolBar::GetDefaultCommandSetForView(CZRView* view) {
    // No view counts as kind 2 here, so callers that want the no-view default, kind 0, test the
    // view themselves.
    if (!view)
        return DefaultCommandSet(2);
    const bool sketchSet = GetOptions().GetInt(opt::WorkplaneSketchSet) != 0;
    if (view->Is2DDrawing()) {
        if (view->IsWorkplaneMode())
            return sketchSet ? commandset::WorkplaneSketch() : commandset::Workplane();
        return DefaultCommandSet(1);
    }
    if (view->IsWorkplaneActive())
        return sketchSet ? commandset::Workplane() : commandset::WorkplaneSketch();
    return DefaultCommandSet(2);
}

ViewCommandSets CZRTabToolBar::GetViewCommandSets(CZRView* view) const {
    // `wanted` is the set to select, `kept` one whose tab stays shown beside it. A lock or a
    // missing view puts the bar's own state first.
    if (!view || m_lock)
        return {m_defaultState.isNull() ? commandset::Startup() : m_defaultState, DefaultCommandSet(0)};
    // The top of the switch history goes before the set remembered by the view, for as long as the
    // history has an entry.
    if (const auto* top = view->GetMainBarSwitchHistory().Top())
        return {top->second, top->first};
    const QUuid& remembered = view->GetMainBarCommandSet();
    const QUuid wanted = remembered.isNull() ? GetDefaultCommandSetForView(view) : remembered;
    return {wanted, wanted};
}

void CZRTabToolBar::OnIdleSwitch() {
    CZRView* view = ZRGetActiveView();
    const ViewCommandSets sets = GetViewCommandSets(view);
    // This runs on each idle message, so the common case ends here without touching the tabs.
    if (selectedTab() >= 0 && SetOf(selectedTab()) == sets.wanted)
        return;
    int found = -1;
    for (int i = 0; i < tabCount(); ++i) {
        if (SetOf(i) == sets.wanted)
            found = i;
        else
            setTabShown(i, m_showTabs && (IsTabVisible(i) || SetOf(i) == sets.kept));
    }
    // The wanted set may have no tab on this bar, for instance one remembered by the view but not
    // present. The default set is tried next, and if that is missing too, the selection stays.
    if (found < 0) {
        const QUuid target = view ? GetDefaultCommandSetForView(view) : DefaultCommandSet(0);
        found = FindCommandSet(target);
    }
    if (found < 0)
        return;
    selectTab(found);
    // This shows the tab but leaves its record's Visible alone, so a hidden set appears for as
    // long as it is wanted.
    if (m_showTabs)
        setTabShown(found, true);
}

void CZRTabToolBar::RefreshSplitButtons() {
    for (int i = 0; i < controlCount(); ++i) {
        ui::Control* split = control(i);
        // An enabled split button keeps its face; a disabled one takes over the first visible and
        // enabled button of its popup, so that its face can be used. When the popup has none,
        // nothing changes.
        if (split->type() != ui::ControlType::SplitButtonPopup || split->isEnabled() || !split->popupBar())
            continue;
        ui::CommandBar* popup = split->popupBar();
        for (int k = 0; k < popup->controlCount(); ++k) {
            ui::Control* c = popup->control(k);
            if (c->type() == ui::ControlType::Button && c->isVisible() && c->isEnabled()) {
                split->setId(c->id());
                const QString tip = GetStrWithoutCommandLetters(c->tooltip());
                split->setTooltip(tip);
                split->setCaption(tip);
                break;
            }
        }
    }
}

ui::LResult CZRTabToolBar::defaultHandling(const ui::Message& m) {
    if (m.id != ui::msg::IdleUpdateCmdUi)
        return ui::TabToolBar::defaultHandling(m);
    // The tab is switched first, so the base class handles the message with the right set
    // selected. The split buttons come last, as they go by the enabled states left by that
    // handling.
    OnIdleSwitch();
    const ui::LResult result = ui::TabToolBar::defaultHandling(m);
    RefreshSplitButtons();
    return result;
}

void CZRTabToolBar::setSelectedItem(int index) {
    // The lock is lowered while the tab changes and restored before the idle message goes out, so
    // that OnIdleSwitch sees the real lock state.
    const bool lock = m_lock;
    m_lock = false;
    selectTab(index);
    const QUuid set = SetOf(index);
    if (CZRView* view = ZRGetActiveView()) {
        // The choice goes to the top of the switch history, or to the view itself when that is
        // refused. Unrecorded, it would be undone by OnIdleSwitch on the next idle message. With a
        // lock or without a view m_defaultState is what counts, so it follows too.
        if (!view->GetMainBarSwitchHistory().SetTopEvent(MainBarState{set}))
            view->SetMainBarCommandSet(set);
        if (lock)
            m_defaultState = set;
    } else {
        m_defaultState = set;
    }
    m_lock = lock;
    setTabShown(index, m_showTabs);
    // Sent right away rather than awaited, so that the new tab's buttons are updated at once; tabs
    // with data 0 wait for the next idle.
    if (index >= 0 && index < tabCount() && tabData(index) != 0)
        OstrelSafeSendMessage(this, ui::msg::IdleUpdateCmdUi);
}

void CZRTabToolBar::FillModeMenu(ui::CommandBar& popup) const {
    CZRView* view = ZRGetActiveView();
    // The same order as in GetViewCommandSets: history, then remembered set, then default. The set
    // found is listed even if its tab is hidden.
    QUuid current = DefaultCommandSet(0);
    if (view) {
        if (const auto* top = view->GetMainBarSwitchHistory().Top())
            current = top->first;
        else if (!view->GetMainBarCommandSet().isNull())
            current = view->GetMainBarCommandSet();
        else
            current = GetDefaultCommandSetForView(view);
    }
    for (int i = 0; i < std::min(tabCount(), mainbar::TabCommandCount); ++i) {
        // A skipped tab still uses up its number: with tab 1 hidden, tabs 0 and 2 get
        // TabCommandFirst and TabCommandFirst + 2, the commands UpdateTabShortcuts gives them.
        if (!(m_lock || IsTabVisible(i) || i == selectedTab() || SetOf(i) == current))
            continue;
        QString text;
        GetTabMenuText(i, text);
        popup.addControl(ui::ControlType::Button, mainbar::TabCommandFirst + static_cast<unsigned>(i))
            ->setCaption(text);
    }
}

bool CZRTabToolBar::TearOffCommandSet(int item) {
    if (item < 0 || item >= tabCount())
        return false;
    const bool withStandard =
        platform::ShowMessageBox(platform::LoadText(mainbar::TearOffQuestion), QString(),
                                 platform::MessageButtons::YesNo,
                                 platform::MessageIcon::Question) == platform::DialogResult::Yes;
    const QString caption = tab(item).caption;
    std::vector<unsigned> ids;
    int lastUndo = -1;
    for (int i = 0; i < controlCount(); ++i) {
        const ui::Control* c = control(i);
        // The popup of tabs is left out, as the new bar has none to list.
        if (c->category() != caption || c->id() == kModePopupCommand)
            continue;
        if (c->beginGroup())
            ids.push_back(0);
        ids.push_back(c->id());
        if (c->id() == 1115 || c->id() == 1117)
            lastUndo = static_cast<int>(ids.size()) - 1;
    }
    // With the ids {1065, 0, 1115, 1117, 0, 1200} lastUndo is 3: the first four go and {0, 1200}
    // remain. Without 1115 or 1117 in the list nothing is cut.
    if (!withStandard && lastUndo >= 0)
        ids.erase(ids.begin(), ids.begin() + lastUndo + 1);
    auto* bars = dynamic_cast<CZRCommandBars*>(owner());
    if (!bars || !bars->site())
        return false;
    // The id and the title are checked before the bar is made, so a refusal leaves the bars as
    // they were.
    const unsigned id = FreeUserToolBarId(*bars);
    if (id == 0) {
        platform::ShowMessageBox(platform::LoadText(mainbar::TearOffNoId), QString(),
                                 platform::MessageButtons::Ok, platform::MessageIcon::Error);
        return false;
    }
    for (ui::CommandBar* bar : bars->bars())
        if (bar->title() == caption) {
            platform::ShowMessageBox(platform::LoadText(mainbar::TearOffTitleTaken).arg(caption), QString(),
                                     platform::MessageButtons::Ok, platform::MessageIcon::Error);
            return false;
        }
    ui::CommandBar* bar = bars->addToolBar(caption, id);
    if (!bar)
        return false;
    bar->setCloseable(true);
    bar->enableDocking(kUserToolBarDocking);
    bar->setButtons(ids);
    bar->setBarVisible(true);
    // The site hears of the bar once it is filled and shown.
    bars->site()->send(mainbar::ToolBarTornOff, 0, 0);
    return true;
}

void CZRTabToolBar::onControlDropped(ui::Control& control) {
    ui::TabToolBar::onControlDropped(control);
    // A button dropped while the captions show shows its caption too, as the tab's own do.
    if (m_showPrompts)
        SetShowPrompts(true);
}

void CZRTabToolBar::DoPropExchange(ui::PropExchange& px) {
    // Loading sets fields and adds tabs without buttons; it does not restyle the strip or the
    // buttons as SetShowTabs and SetShowPrompts do.
    bool showTabs = m_showTabs;
    px.exchange(QStringLiteral("ShowTabs"), showTabs, false);
    px.exchange(QStringLiteral("Lock"), m_lock, false);
    px.exchange(QStringLiteral("LargeIcons"), m_largeIcons, false);
    px.exchange(QStringLiteral("ShowPrompts"), m_showPrompts, false);
    px.exchange(QStringLiteral("StandardFont"), m_standardFont, false);
    QString state = GuidText(m_defaultState);
    px.exchange(QStringLiteral("DefaultState"), state, QString());
    if (px.isLoading()) {
        m_showTabs = showTabs;
        // An empty or unreadable id leaves the current state in place.
        if (const QUuid parsed = QUuid::fromString(state); !parsed.isNull())
            m_defaultState = parsed;
    }
    int count = tabCount();
    px.exchange(QStringLiteral("TabCount"), count, 0);
    if (px.isStoring()) {
        for (int i = 0; i < tabCount(); ++i) {
            // A copy, as exchange needs variables it may write to. Each tab must have its record
            // here; AppendTab and the loading loop add the two together.
            CommandSetTabInfo r = *RecordOf(i);
            ui::PropExchange& s = *px.section(QStringLiteral("CommandSet%1").arg(i));
            QString id = GuidText(r.id), name = tab(i).caption;
            s.exchange(QStringLiteral("ID"), id, QString());
            s.exchange(QStringLiteral("TabName"), name, QString());
            s.exchange(QStringLiteral("AppKey"), r.AppKey, QString());
            s.exchange(QStringLiteral("Visible"), r.Visible, true);
            s.exchange(QStringLiteral("User"), r.User, false);
            s.exchange(QStringLiteral("AccelMod"), r.AccelMod, 0);
            s.exchange(QStringLiteral("AccelKey"), r.AccelKey, 0);
        }
        return;
    }
    // The sections decide how many tabs there are, not the count.
    for (int i = 0; px.hasSection(QStringLiteral("CommandSet%1").arg(i)); ++i) {
        // The numbering must have no gaps: with sections 0, 1 and 3, reading stops after 1.
        ui::PropExchange& s = *px.section(QStringLiteral("CommandSet%1").arg(i));
        CommandSetTabInfo r;
        QString id, name;
        s.exchange(QStringLiteral("TabName"), name, QString());
        s.exchange(QStringLiteral("AppKey"), r.AppKey, QString());
        s.exchange(QStringLiteral("Visible"), r.Visible, true);
        s.exchange(QStringLiteral("User"), r.User, false);
        s.exchange(QStringLiteral("ID"), id, QString());
        r.id = QUuid::fromString(id);
        s.exchange(QStringLiteral("AccelMod"), r.AccelMod, 0);
        s.exchange(QStringLiteral("AccelKey"), r.AccelKey, 0);
        // Record before tab, as in AppendTab, so that the size is the tab's data. Tabs already on
        // the bar stay, and the loaded ones follow them.
        m_records.push_back(r);
        addTab(name, static_cast<int>(m_records.size()));
    }
}

void CZRTabToolBar::MergeToolBar(const CZRTabToolBar& other) {
    // Read now, because m_defaultState is overwritten below, while the loop still needs the old
    // one to select its tab again.
    const QUuid previousDefault = m_defaultState;
    removeAllTabs();
    // Copied before the tabs are added: they take over the other bar's data, which counts in its
    // records, and SetOf in the loop looks there.
    m_records = other.m_records;
    for (int i = 0; i < other.tabCount(); ++i) {
        const int item = addTab(other.tab(i).caption, other.tabData(i));
        if (!previousDefault.isNull() && SetOf(item) == previousDefault) {
            selectTab(item);
            if (m_showTabs)
                setTabShown(item, true);
        }
    }
    m_defaultState = other.m_defaultState;
    SetShowTabs(other.m_showTabs);
    // SetShowTabs returns at once when the flag is unchanged, so the new tabs get their visibility
    // from this call.
    ShowTabsKeeping(GetViewCommandSets(ZRGetActiveView()).kept);
    m_lock = other.m_lock;
    m_largeIcons = other.m_largeIcons;
    SetShowPrompts(other.m_showPrompts);
    updateTabs();
}

std::unique_ptr<ui::Control> CreateModePopup(ui::CommandBar* toolBar) {
    auto mode = std::make_unique<CZRControlButton>(toolBar, ui::ControlType::Popup, kModePopupCommand);
    // Opening it lists the tabs anew: its first buttons are made only for a reader before that.
    std::vector<unsigned> ids;
    QStringList names;
    for (const DefaultToolBarGroup& group : GetDefaultToolBars()) {
        if (group.Desc().kind != toolbarkind::MainBarTab)
            continue;
        // For a range of ten commands the difference is 9, so the loop stops once ten ids are
        // collected.
        if (ids.size() > mainbar::TabCommandLast - mainbar::TabCommandFirst)
            break;
        ids.push_back(mainbar::TabCommandFirst + unsigned(ids.size()));
        names.push_back(group.Name());
    }
    // The lists are captured by value, since the buttons may be made after this function has
    // returned.
    FillPopupOnDemand(*mode->popupBar(), ids, [ids, names](ui::CommandBar& popup, int index) {
        popup.addControl(ui::ControlType::Button, ids[index])->setCaption(names[index]);
    });
    return mode;
}
