// The second half of the tools engine's creation: the main bar with a tab per command set, the
// built-in toolbars, the system panel, the manipulator panels and the automenu toolbar, with the
// command icons and the edition's defaults; and the prompts of command ids.
#include "frame/auto_tool_bar.h"
#include "frame/default_toolbars.h"
#include "frame/frame_host.h"
#include "frame/frame_ids.h"
#include "frame/frame_tools_engine.h"
#include "frame/main_frame.h"
#include "frame/zr_tab_tool_bar.h"
#include "kernel_api/documents/kernel_windows.h"
#include "kernel_api/documents/zr_3d_gateway.h"
#include "kernel_api/documents/zr_view_commands.h"
#include "kernel_api/messages.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/workspace/ws_model.h"
#include "kernel_api/zr_options.h"
#include "panels/sys_panel_ids.h"
#include "panels/sys_panel_toolbar.h"
#include "platform/core/program_folder.h"
#include "platform/core/texts.h"
#include "platform/core/win_app.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/command_update.h"
#include "platform/ui/resource_icons.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <set>

using namespace frameid;

namespace {

constexpr unsigned kMainBarTitle = 41518;
constexpr unsigned kMainBarDocking = 0x10003F, kToolBarDocking = 0x3F, kSysPanelDocking = 0x100033;
constexpr int kIconSize = 24;
// The test is strict: a screen 1280 wide keeps small icons, one of 1281 gets large ones.
constexpr int kLargeIconsAbove = 1280;

// The command set is held as a function, so its id is fetched when the shortcut is set and the
// table itself can be a compile-time constant.
struct TabShortcut {
    const QUuid& (*set)();
    int key;
};
// Ctrl (9: virtual key and Ctrl) with a digit.
constexpr int kCtrlModifier = 9;
constexpr TabShortcut kTabShortcuts[] = {
    {&commandset::TwoD, '2'}, {&commandset::ThreeD, '3'}, {&commandset::Sketch, '1'}};

// All other kinds go to the top, including TopRightOfLast, which CreateBuiltInBars then moves
// beside the bar before it.
Qt::ToolBarArea AreaOfKind(int kind) {
    switch (kind) {
    case toolbarkind::Left:
        return Qt::LeftToolBarArea;
    case toolbarkind::Right:
        return Qt::RightToolBarArea;
    case toolbarkind::Bottom:
        return Qt::BottomToolBarArea;
    default:
        return Qt::TopToolBarArea;
    }
}

// The host's function, when set, replaces the real screen. With no screen the width is 0, which
// leaves the icons small.
int PrimaryScreenWidth() {
    if (GetFrameHost().PrimaryScreenWidth)
        return GetFrameHost().PrimaryScreenWidth();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

// Attaches a workspace file and adds it to the group; false when it cannot be attached.
bool AttachWorkspace(const QString& path) {
    // A file that is already in the group counts as attached and is not attached a second time.
    return WSGroup().FindWorkSpace(path) >= 0 || WSGroup().AttachFile(path, false) != nullptr;
}

// A button of a command the program has neither an icon nor a caption for would be an empty
// gap on the bar, and so would a palette without an icon (its face shows the icon only): they
// stay off the bar.
void HideBlankButtons(ui::CommandBar& bar) {
    for (int i = 0; i < bar.controlCount(); ++i) {
        ui::Control* c = bar.control(i);
        // A control with a popup needs an icon even when it has a caption; a plain button is
        // hidden only when it lacks both.
        const bool palette = c->popupBar() != nullptr;
        const bool blank = c->type() == ui::ControlType::Button && c->caption().isEmpty();
        if ((palette || blank) && !bar.owner()->images().hasIcon(c->id()))
            c->setVisible(false);
    }
}

bool IsEdH(unsigned edition) {
    return edition == 256 || edition == 1024;
}

} // namespace

// Must run before the bars are filled, since HideBlankButtons asks the image manager which
// commands have icons. The set loads an icon once even when several toolbars use the command. Id 0
// is skipped, and a command whose icon is null is not registered, so hasIcon stays false for it.
void RegisterCommandIcons(ui::ImageManager& images) {
    std::set<unsigned> ids = {kModePopupCommand};
    for (const DefaultToolBarDesc& record : DefaultToolBarTable())
        for (const DefaultToolBarCommand& c : record.commands)
            ids.insert(c.id);
    for (unsigned id : ids)
        if (id != 0)
            if (const QIcon icon = LoadResourceIcon(id); !icon.isNull())
                images.setIcon(id, icon);
}

// The steps build on each other: workspaces and default command sets first, then icons and their
// sizes, then the bars that use them. The first bar that cannot be made ends the creation with
// false; what was made before it stays.
bool CFrameToolsEngine::CreateBars() {
    const unsigned edition = GetFrameHost().EditionCode();
    if (IsEdH(edition)) {
        ZRSetColor(11, 12);
        ZRSetColor(12, 9);
        ZRSetColor(13, 14);
    }
    bool attached = false;
    for (const QString& path : GetFrameHost().StartupWorkspaceFiles())
        attached = AttachWorkspace(path) || attached;
    if (IsEdH(edition)) {
        CZRTabToolBar::SetDefaultCommandSet(2, commandset::EdH());
        for (unsigned command : {1578u, 1577u, 1576u}) {
            CMainpulatorOptions options;
            options.flags[0] = true;
            SetManipulatorOptions(command, options);
        }
        // The installed workspaces are only a fallback: one startup file that could be attached is
        // enough to leave them out.
        if (!attached) {
            const QString folder = platform::ProgramFolder();
            // The edition's own workspaces, where they are installed.
            for (const QString& file :
                 {QStringLiteral("EdH/Элементы EdH.kws"), QStringLiteral("EdH/EdI/EdI.kws")})
                if (const QString path = QDir(folder).filePath(file); QFileInfo::exists(path))
                    AttachWorkspace(path);
        }
    } else if (edition == 512) {
        CZRTabToolBar::SetDefaultCommandSet(2, commandset::EdI());
    }

    ui::CommandBars& bars = *m_pFrame->commandBars();
    // The automenu has its own image manager, so the icons are registered with both.
    RegisterCommandIcons(bars.images());
    RegisterCommandIcons(m_autoMenuBars->images());
    m_autoMenuBars->setLargeIconSize(kIconSize);
    bars.setLargeIconSize(kIconSize);
    if (PrimaryScreenWidth() > kLargeIconsAbove)
        bars.setLargeIcons(true);

    if (!CreateBuiltInBars(bars))
        return false;
    CSysPanelToolbar* panel = CreateSysPanelToolbar(bars, platform::LoadText(syspanel::TextTitle));
    if (!panel)
        return false;
    panel->enableDocking(kSysPanelDocking);
    panel->setIconSize(22);
    // The panel is still created for these editions, only hidden, so it can be shown later.
    // Edition 1024 keeps it visible although IsEdH groups it with 256.
    if (edition == 256 || edition == 512)
        panel->setBarVisible(false);
    m_manipPanels[0] = std::make_shared<CManipPanel>(1);
    m_manipPanels[1] = std::make_shared<CManipPanel>(2);
    return CreateAutoToolBar();
}

// Goes through the groups in table order. Groups of kind MainBarTab share one bar and become its
// tabs; each other group gets a toolbar of its own. The order matters, because previous is the bar
// that a TopRightOfLast toolbar docks beside.
bool CFrameToolsEngine::CreateBuiltInBars(ui::CommandBars& bars) {
    ui::CommandBar* previous = nullptr;
    CZRTabToolBar* mainBar = nullptr;
    for (const DefaultToolBarGroup& group : GetDefaultToolBars()) {
        const DefaultToolBarDesc& desc = group.Desc();
        if (desc.kind == toolbarkind::MainBarTab) {
            // The main bar is made when the first tab group turns up, and later groups add to it.
            // Without such a group there is no main bar, and MainBar() has none to find.
            if (!mainBar) {
                auto made = std::make_unique<CZRTabToolBar>(&bars, frameid::MainBar);
                made->setTitle(platform::LoadText(kMainBarTitle));
                made->setCloseable(true);
                made->enableDocking(kMainBarDocking);
                made->setAllowReorder(true);
                mainBar = static_cast<CZRTabToolBar*>(bars.addToolBar(std::move(made), Qt::TopToolBarArea));
                if (!mainBar)
                    return false;
                // A tabbed bar shows its tabs from the start; a saved layout may switch them off.
                mainBar->SetShowTabs(true);
            }
            mainBar->AddCommandSet(group.Name(), group.commands, desc.CommandSet(), desc.visible);
            HideBlankButtons(*mainBar);
            // Sets arrive one at a time, so the shortcuts are tried after each; a set not yet on
            // the bar gives a negative index and is passed over until its group comes.
            for (const TabShortcut& s : kTabShortcuts)
                if (const int item = mainBar->FindCommandSet(s.set()); item >= 0)
                    mainBar->SetTabShortcut(item, s.key, kCtrlModifier);
            previous = mainBar;
            continue;
        }
        ui::CommandBar* bar = bars.addToolBar(group.Name(), desc.barId, AreaOfKind(desc.kind));
        if (!bar)
            return false;
        bar->setCloseable(true);
        bar->enableDocking(kToolBarDocking);
        bar->setButtons(group.commands);
        bar->recordInitialControls();
        HideBlankButtons(*bar);
        // With no visible bar before it, the toolbar simply stays in the top area.
        if (desc.kind == toolbarkind::TopRightOfLast && previous)
            bars.dockRightOf(bar, previous);
        bar->setBarVisible(desc.visible);
        // A hidden bar does not become the neighbour: if A is visible and B hidden, a following
        // TopRightOfLast bar docks beside A.
        if (desc.visible)
            previous = bar;
    }
    return true;
}

// Ids 1000-1999 are answered from the command strings, then from the 3D gateway's text, and may
// come back empty; they never reach the user commands below.
QString CFrameToolsEngine::GetCommandPrompt(unsigned id) const {
    if (id >= 1000 && id <= 1999) {
        QString name = GetCmdStr(id);
        if (name.isEmpty())
            if (ZR3DGateway* g = Get3DGateway(); g && g->IsPresent())
                if (const unsigned text = g->CommandPromptId(id))
                    name = platform::LoadText(text);
        return name.trimmed();
    }
    // The idle id shows the prompt of the marked command, found by calling this method again. A
    // marked command that is itself Idle is ruled out, since the call would never end; with
    // nothing to show the prompt is ">".
    if (id == ui::cmdid::Idle) {
        const unsigned marked = MarkedCommand();
        if (marked != 0 && marked != ui::cmdid::Idle)
            if (QString prompt = GetCommandPrompt(marked); !prompt.isEmpty())
                return prompt;
        return QStringLiteral(">");
    }
    // User commands are looked up before the option range, so one with an id of 2001-2999 hides
    // the option's tooltip.
    if (const CZRUserCommand* command = m_userCommands.Find(id))
        return command->m_prompt;
    // 2001-2999 are the automatic toolbar's options.
    if (id >= 2001 && id <= 2999)
        if (const AutoToolBar* options = GetAutoToolBar())
            return options->GetButtonTooltip(static_cast<int>(id));
    return {};
}

// The bar is looked up by id on each call, so a missing bar makes the command do nothing and its
// update show it unchecked.
void CFrameToolsEngine::OnAutoMenuBarCommand() {
    if (ui::CommandBar* bar = m_autoMenuBars ? m_autoMenuBars->findBar(AutoMenuBar) : nullptr)
        bar->setBarVisible(!bar->isBarVisible());
}

void CFrameToolsEngine::UpdateAutoMenuBarCommand(ui::CommandUpdate& update) const {
    ui::CommandBar* bar = m_autoMenuBars ? m_autoMenuBars->findBar(AutoMenuBar) : nullptr;
    update.setCheck(bar && bar->isBarVisible() ? 1 : 0);
}

CZRTabToolBar* CFrameToolsEngine::MainBar() const {
    return m_pFrame ? GetMainBar(m_pFrame->commandBars()) : nullptr;
}

// Ids in the tab range select a tab by their offset from TabCommandFirst; the others flip one
// switch of the bar. UpdateMainBarCommand reads the same ids back as radio and check marks, so a
// new command needs a case in both.
void CFrameToolsEngine::OnMainBarCommand(unsigned id) {
    CZRTabToolBar* bar = MainBar();
    if (!bar)
        return;
    ui::CommandBars& bars = *m_pFrame->commandBars();
    if (id >= mainbar::TabCommandFirst && id <= mainbar::TabCommandLast) {
        const int item = static_cast<int>(id - mainbar::TabCommandFirst);
        // The id range is fixed while the number of tabs varies, so an id past the last tab is
        // ignored.
        if (item >= bar->tabCount())
            return;
        bar->setSelectedItem(item);
        // Choosing a workplane tab in a view chooses which workplane set the view shows.
        QUuid set;
        // The option changes only while a view is active and only for the two workplane sets;
        // choosing another tab leaves the last choice in place.
        if (ZRGetActiveView() && bar->GetTabCommandSet(item, set)) {
            if (set == commandset::Workplane())
                GetOptions().SetInt(opt::WorkplaneSketchSet, 0);
            else if (set == commandset::WorkplaneSketch())
                GetOptions().SetInt(opt::WorkplaneSketchSet, 1);
        }
        return;
    }
    switch (id) {
    case MainBarShowTabs:
        bar->SetShowTabs(!bar->IsShowTabs());
        bars.redraw();
        break;
    case MainBarShowPrompts:
        bar->SetShowPrompts(!bar->IsShowPrompts());
        bars.redraw();
        break;
    case MainBarLock:
        bar->SetLock(!bar->IsLock());
        break;
    case MainBarLargeIcons:
        bar->SetLargeIcons(!bar->IsLargeIcons());
        break;
    default:
        break;
    }
}

void CFrameToolsEngine::UpdateMainBarCommand(ui::CommandUpdate& update) {
    CZRTabToolBar* bar = MainBar();
    const unsigned id = update.id();
    if (!bar) {
        update.enable(false);
        return;
    }
    if (id >= mainbar::TabCommandFirst && id <= mainbar::TabCommandLast) {
        // A negative selected tab marks none of the tab commands.
        update.setRadio(bar->selectedTab() >= 0 &&
                        static_cast<unsigned>(bar->selectedTab()) + mainbar::TabCommandFirst == id);
        return;
    }
    switch (id) {
    case MainBarShowTabs:
        update.setCheck(bar->IsShowTabs() ? 1 : 0);
        break;
    case MainBarShowPrompts:
        update.setCheck(bar->IsShowPrompts() ? 1 : 0);
        break;
    case MainBarLock:
        update.setCheck(bar->IsLock() ? 1 : 0);
        break;
    case MainBarLargeIcons:
        // The bars' own large icons leave the main bar's switch nothing to do.
        if (m_pFrame->commandBars()->largeIcons()) {
            // The command is shown checked but disabled, because the icons are large whatever the
            // bar's own setting is.
            update.enable(false);
            update.setCheck(1);
        } else {
            update.setCheck(bar->IsLargeIcons() ? 1 : 0);
        }
        break;
    default:
        break;
    }
}

// Rebuilt from scratch each time: the shortcuts are brought up to date before the menu is filled,
// and the old entries are removed so that they do not pile up.
void CFrameToolsEngine::FillModePopup(ui::CommandBar& popup) {
    CZRTabToolBar* bar = MainBar();
    if (!bar)
        return;
    bar->UpdateTabShortcuts();
    popup.removeAllControls();
    bar->FillModeMenu(popup);
}
