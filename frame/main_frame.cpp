/*
 * Runs the application's main window from creation to close. The constructor fills the message
 * map, so the handlers are in place before Create makes the window and the create message leads to
 * OnCreate, which builds the status line, bars, panes, menu and tabs. ShowMainWindow then restores
 * the saved layout and reopens documents. After that, messages and commands reach the frame
 * through the map, and handlers share members such as the theme, the tab client and the pending
 * menu commands. OnClose offers to save, writes the settings back and lets default handling close
 * the window.
 */
#include "frame/main_frame.h"
#include "frame/tool_windows.h"

#include "frame/frame_host.h"
#include "frame/frame_ids.h"
#include "frame/palettes.h"
#include "frame/popup_toolbar.h"
#include "frame/themes.h"
#include "frame/window_list.h"
#include "frame/window_placement.h"
#include "frame/zr_tab_tool_bar.h"
#include "kernel_api/documents/application_manager.h"
#include "kernel_api/documents/undo_commands.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_3d_gateway.h"
#include "kernel_api/documents/zr_session_state.h"
#include "kernel_api/documents/zr_view.h"
#include "kernel_api/filter_sets.h"
#include "kernel_api/global_container.h"
#include "kernel_api/messages.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/draw_menu_wnd.h"
#include "library/fragment_path.h"
#include "library/ws_tree_ctrl.h"
#include "panels/diagnostics_window.h"
#include "platform/core/registry.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/core/win_app.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/command_update.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/registered_messages.h"
#include "platform/ui/resource_accelerators.h"
#include "platform/ui/resource_icons.h"
#include "platform/ui/resource_menus.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWhatsThis>

#include <array>
#include <tuple>

using namespace frameid;

namespace {

// The profile section that ProfileInt and WriteProfileInt share, so a value is read back from
// where it was written.
const QString kMainWindow = QStringLiteral("MainWindow");

// Rarely used commands: menus show them only when expanded.
constexpr std::array<unsigned, 93> kHiddenCommands = {
    1045, 57612, 1248, 1739, 1252, 1989, 1409, 1699, 1217, 1708, 1911, 1050, 1790, 1932, 1258, 1089,
    1345, 1007,  1233, 1231, 1232, 8013, 8139, 8140, 8028, 8066, 8141, 8143, 8014, 8027, 8025, 8033,
    8034, 8036,  8044, 8050, 8051, 8057, 8058, 8059, 8060, 8061, 8067, 8091, 8092, 8093, 8095, 8096,
    8098, 8099,  8102, 8103, 8104, 8105, 8124, 8125, 1901, 1265, 1113, 1041, 1051, 1731, 1737, 1720,
    1721, 1722,  1723, 1724, 1725, 1726, 1727, 1728, 1716, 1034, 1070, 1071, 1621, 1424, 1703, 1448,
    1397, 1363,  1318, 1696, 1400, 1382, 1377, 1611, 1215, 8059, 1683, 1094, 1546};

// Pairs a key with the text resource for its name. With dropPlus set, OnCreate removes every plus
// sign from the text, so that "Ctrl+" would become "Ctrl".
struct KeyName {
    ui::WParam key;
    unsigned text;
    bool dropPlus;
};
constexpr std::array<KeyName, 11> kKeyNames = {{
    {ui::key::Control, res::IDS_KEY_CTRL, true},
    {ui::key::Menu, res::IDS_KEY_ALT, true},
    {ui::key::Shift, res::IDS_KEY_SHIFT, true},
    {ui::key::PageDown, res::IDS_KEY_PAGE_DOWN, false},
    {ui::key::PageUp, res::IDS_KEY_PAGE_UP, false},
    {ui::key::Home, res::IDS_KEY_HOME, false},
    {ui::key::End, res::IDS_KEY_END, false},
    {ui::key::Insert, res::IDS_KEY_INSERT, false},
    {ui::key::Delete, res::IDS_KEY_DELETE, false},
    {ui::key::Escape, res::IDS_KEY_ESCAPE, false},
    {ui::key::Space, res::IDS_KEY_SPACE, false},
}};

// Without a current application the default comes back, and WriteProfileInt below writes nothing.
int ProfileInt(const QString& entry, int defaultValue) {
    platform::WinApp* app = platform::WinApp::Current();
    return app ? app->GetProfileInt(kMainWindow, entry, defaultValue) : defaultValue;
}

void WriteProfileInt(const QString& entry, int value) {
    if (platform::WinApp* app = platform::WinApp::Current())
        app->WriteProfileInt(kMainWindow, entry, value);
}

// The id is handed out at run time, so it cannot be a constant; the static keeps it after the
// first call.
ui::MsgId ZRCommandMessage() {
    static const ui::MsgId id = ui::registerMessage(QStringLiteral("WM_ZRCOMMAND"));
    return id;
}

} // namespace

// Null while there is no main window, and also when the main window is of another class.
CMainFrame* GetMainFrame() {
    return dynamic_cast<CMainFrame*>(ui::mainWindow());
}

CMainFrame::CMainFrame() {
    BuildMessageMap();
}

// Both steps run in the destructor's body, while the frame's members still exist; the tool windows
// go before the tab client lets go of the MDI area.
CMainFrame::~CMainFrame() {
    DestroyAllToolWindows();
    m_tabClient.detach();
}

bool CMainFrame::Create() {
    if (!createFrame(platform::LoadText(GetFrameHost().MainFrameResourceId())))
        return false;
    // The frame's style adds the active drawing's title to the window's.
    setAddToTitle(true);
    return true;
}

// Handlers that only watch a message pass it on to defaultHandling and return its result; those
// that deal with it fully return 0. Close is of the second kind, so the window stays open unless
// OnClose itself asks for the default.
void CMainFrame::BuildMessageMap() {
    ui::MessageMap& map = messageMap();
    map.onMessage(ui::msg::Create, [this](const ui::Message&) { return OnCreate(); });
    map.onMessage(ui::msg::Close, [this](const ui::Message&) {
        OnClose();
        return ui::LResult{0};
    });
    // The two receivers take opposite flags: the macro manager is told whether the frame is
    // enabled, the 3D gateway whether it is disabled.
    map.onMessage(ui::msg::Enable, [this](const ui::Message& m) {
        GetFrameHost().EnableMacroManager(m.wParam != 0);
        if (ZR3DGateway* g = Get3DGateway())
            g->OnFrameEnable(m.wParam == 0);
        return defaultHandling(m);
    });
    map.onMessage(ui::msg::ActivateApp, [this](const ui::Message& m) {
        OnActivateApp(m.wParam != 0);
        return defaultHandling(m);
    });
    map.onMessage(ui::msg::Activate, [this](const ui::Message& m) {
        const ui::LResult r = defaultHandling(m);
        if (m.wParam == 0)
            HidePopupToolbar();
        return r;
    });
    // Default handling goes first, so that FollowMainFrame runs after the frame has dealt with its
    // new size or place.
    for (ui::MsgId id : {ui::msg::Size, ui::msg::Move})
        map.onMessage(id, [this](const ui::Message& m) {
            const ui::LResult r = defaultHandling(m);
            FollowMainFrame();
            return r;
        });
    map.onMessage(ui::msg::DropFiles, [this](const ui::Message& m) {
        if (const auto* drop = ui::payloadAs<ui::DroppedFiles>(m))
            OnDropFiles(*drop);
        return ui::LResult{0};
    });
    map.onMessage(ZRCommandMessage(), [this](const ui::Message& m) {
        auto* const* request = ui::payloadAs<CFragmentPath*>(m);
        return OnZRCommand(m.wParam, request ? *request : nullptr);
    });
    map.onMessage(ui::msg::BarsControlNotify, [this](const ui::Message& m) {
        const auto* control = ui::payloadAs<ui::Control*>(m);
        if (control && *control && (*control)->id() > 0)
            if (auto* view = FindActiveObjects().view)
                view->OnControlNotify((*control)->id());
        return ui::LResult{0};
    });
    // Counts down the pop-ups opened since SetPendingMenuCommands armed the commands, and lets the
    // commands go when the last one closes. A close that arrives while nothing is armed or counted
    // is ignored, so the count cannot fall below zero.
    map.onMessage(ui::msg::BarsPopupClosed, [this](const ui::Message&) {
        PendingMenuCommands& pending = m_pendingMenu;
        if (!pending.armed || pending.openPopups <= 0 || --pending.openPopups > 0)
            return ui::LResult{0};
        // Disarmed before sending, so pop-ups that the sent command opens are not counted for this
        // menu. The sent command has run by the time send returns; the posted one waits in the
        // message queue.
        pending.armed = false;
        if (pending.send.id)
            send(ui::msg::Command, pending.send.id, pending.send.lParam);
        if (pending.post.id)
            post(ui::msg::Command, pending.post.id, pending.post.lParam);
        return ui::LResult{0};
    });
    map.onMessage(ui::msg::DockingPaneNotify,
                  [this](const ui::Message& m) { return OnDockingPaneNotify(m); });
    map.onMessage(ui::msg::PopupControlNotify, [this](const ui::Message& m) {
        if (m.wParam != PopupItemClick)
            return ui::LResult{0};
        // The "more" action keeps the toolbar up and opens a menu from it. Other items are posted
        // rather than sent, so the toolbar is already hidden when the command runs.
        if (static_cast<unsigned>(m.lParam) == FloatingToolbarAction) {
            ShowPopupToolbarMoreMenu();
        } else {
            post(ui::msg::Command, static_cast<ui::WParam>(m.lParam));
            HidePopupToolbar();
        }
        return ui::LResult{0};
    });
    map.onMessage(Notify3D, [](const ui::Message& m) {
        if (ZR3DGateway* g = Get3DGateway())
            g->OnFrameNotify(m.wParam, m.lParam);
        return ui::LResult{0};
    });
    map.onMessage(DelayedAction,
                  [](const ui::Message& m) { return GetFrameHost().ProcessDelayedAction(m.wParam); });

    map.onCommand(ToggleToolBarFirst, ToggleToolBarLast, [this](unsigned id) {
        if (auto* bars = dynamic_cast<CZRCommandBars*>(commandBars()))
            bars->ToggleToolBar(id);
    });
    for (auto [first, last] :
         {std::pair{PaneCommandFirst, PaneCommandLast}, {PaneCommand2First, PaneCommand2Last}}) {
        map.onCommand(first, last, [this](unsigned id) { ActivatePane(id); });
        map.onUpdate(first, last, [this](ui::CommandUpdate& u) { UpdatePaneCommand(u); });
    }
    for (unsigned id : {frameid::StatusLine, frameid::SystemPanel, frameid::Rulers, frameid::PageTabs}) {
        map.onCommand(id, [this](unsigned command) { OnBarCommand(command); });
        map.onUpdate(id, [this](ui::CommandUpdate& u) { UpdateBarCommand(u); });
    }
    map.onCommand(AutoMenuToolbar, [this](unsigned) { OnAutoMenuBarCommand(); });
    map.onUpdate(AutoMenuToolbar, [this](ui::CommandUpdate& u) { UpdateAutoMenuBarCommand(u); });
    map.onCommand(MainBarTabFirst, MainBarTabLast, [this](unsigned id) { OnMainBarCommand(id); });
    map.onUpdate(MainBarTabFirst, MainBarTabLast, [this](ui::CommandUpdate& u) { UpdateMainBarCommand(u); });
    for (unsigned id : {MainBarShowTabs, MainBarLock, MainBarShowPrompts, MainBarLargeIcons}) {
        map.onCommand(id, [this](unsigned command) { OnMainBarCommand(command); });
        map.onUpdate(id, [this](ui::CommandUpdate& u) { UpdateMainBarCommand(u); });
    }
    map.onMessage(ui::msg::BarsPopupOpened, [this](const ui::Message& m) {
        // The other half of the count in BarsPopupClosed: submenus are counted too, but pop-ups
        // opened before arming are not.
        if (m_pendingMenu.armed)
            ++m_pendingMenu.openPopups;
        // The main bar's mode pop-up lists the tabs as it opens.
        auto* const* popup = ui::payloadAs<ui::CommandBar*>(m);
        const ui::Control* owner = popup && *popup ? (*popup)->parentControl() : nullptr;
        if (owner && owner->id() == PopupCarrier1)
            FillModePopup(**popup);
        if (popup && *popup)
            OnPalettePopupOpened(**popup);
        return ui::LResult{0};
    });
    map.onMessage(ui::msg::BarsTearOffDone, [](const ui::Message& m) {
        if (auto* const* bar = ui::payloadAs<ui::CommandBar*>(m); bar && *bar)
            OnPaletteTornOff(**bar);
        return ui::LResult{0};
    });
    map.onMessage(ui::msg::BarsToolbarNotify, [this](const ui::Message& m) {
        auto* const* bar = ui::payloadAs<ui::CommandBar*>(m);
        if (auto* main = bar ? dynamic_cast<CZRTabToolBar*>(*bar) : nullptr)
            main->updateTabs();
        return ui::LResult{0};
    });
    map.onCommand(Customize, [this](unsigned) {
        ShowCustomizeDialog();
        if (CZRTabToolBar* bar = MainBar())
            bar->UpdateTabShortcuts();
    });
    map.onCommand(FullScreen, [this](unsigned) { ToggleFullScreen(); });
    map.onUpdate(FullScreen, [this](ui::CommandUpdate& u) { UpdateFullScreen(u); });
    map.onCommand(TabbedWorkspace, [this](unsigned) { AttachTabbedWorkspace(!m_tabClient.isAttached()); });
    map.onUpdate(TabbedWorkspace,
                 [this](ui::CommandUpdate& u) { u.setCheck(m_tabClient.isAttached() ? 1 : 0); });
    // The commands themselves do nothing; the control with the first id is the owner of the mode
    // pop-up filled above.
    map.onCommand(PopupCarrier1, [](unsigned) {});
    map.onCommand(PopupCarrier2, [](unsigned) {});
    map.onCommand(ThemeFirst, ThemeLast, [this](unsigned id) {
        // Choosing the current theme again is skipped, which saves restyling and laying out the
        // whole frame.
        if (static_cast<int>(id - ThemeFirst) != m_theme)
            SetTheme(static_cast<int>(id - ThemeFirst));
    });
    map.onUpdate(ThemeFirst, ThemeLast, [this](ui::CommandUpdate& u) {
        u.setCheck(static_cast<int>(u.id()) == m_theme + 1179 ? 1 : 0);
    });
    map.onUpdate(AlwaysEnabled, [](ui::CommandUpdate& u) { u.enable(true); });
    // A running command ends first, so that it keeps no point of what is undone.
    for (auto [id, step, update] :
         {std::tuple{Undo, &undo_group, &update_undo}, {Redo, &redo_group, &update_redo}}) {
        map.onCommand(id, [step](unsigned) {
            auto& host = GetFrameHost();
            if (CVek32Doc* document = host.ActiveDocument()) {
                host.CancelAllCommands(nullptr);
                step(document, 1);
            }
        });
        map.onUpdate(
            id, [update](ui::CommandUpdate& u) { update(nullptr, GetFrameHost().ActiveDocument(), &u); });
    }
    // The kernel's filter sets as the Edit menu lists them.
    map.onCommand(CZRFilterSetManager::kFirstCommand, CZRFilterSetManager::kLastCommand,
                  [](unsigned id) { CZRFilterSetManager::Instance().Activate(id); });
    map.onUpdate(CZRFilterSetManager::kFirstCommand, CZRFilterSetManager::kLastCommand,
                 [](ui::CommandUpdate& u) {
                     const auto& manager = CZRFilterSetManager::Instance();
                     // The command's offset is the index of its set. With two sets, offsets 0 and
                     // 1 are enabled and offset 2 onwards is disabled, as the range can be longer
                     // than the list.
                     const int set = static_cast<int>(u.id() - CZRFilterSetManager::kFirstCommand);
                     u.enable(set < static_cast<int>(manager.Sets().size()));
                     u.setRadio(set == manager.ActiveSet());
                 });
    map.onCommand(UserTools, [this](unsigned) { OnUserTools(); });
    map.onCommand(UserCommandFirst, UserCommandLast, [this](unsigned id) { RunUserCommand(id); });
    map.onUpdate(UserCommandFirst, UserCommandLast, [this](ui::CommandUpdate& u) { UpdateUserCommand(u); });
    // The host's help callbacks are optional. The handlers test them before the call, and the
    // updates disable the commands while they are not set.
    map.onCommand(ui::cmdid::Help, [](unsigned) {
        if (GetFrameHost().HelpCommand)
            GetFrameHost().HelpCommand();
    });
    map.onUpdate(ui::cmdid::Help, [](ui::CommandUpdate& u) { u.enable(bool(GetFrameHost().HelpCommand)); });
    // Context help: the next click on a control asks for its help.
    map.onCommand(ui::cmdid::ContextHelp, [](unsigned) { QWhatsThis::enterWhatsThisMode(); });
    for (unsigned id : {HelpFinder, ui::cmdid::DefaultHelp}) {
        map.onCommand(id, [](unsigned) {
            if (GetFrameHost().HelpFinder)
                GetFrameHost().HelpFinder();
        });
        map.onUpdate(id, [](ui::CommandUpdate& u) { u.enable(bool(GetFrameHost().HelpFinder)); });
    }
    map.onCommand(WindowList, [this](unsigned) {
        CZRWindowList dialog(this);
        platform::CurrentUserInteraction().RunDialog({&dialog, 0});
    });
    map.onUpdate(ui::cmdid::FirstMdiChild, ui::cmdid::LastMdiChildEntry, [](ui::CommandUpdate& u) {
        if (u.inMenu && !u.isSubmenu && !u.currentText.isEmpty()) {
            const int blank = u.currentText.indexOf(QLatin1Char(' '));
            u.setText(blank < 0
                          ? u.currentText
                          : u.currentText.left(blank) + QLatin1Char(' ') + u.currentText.mid(blank + 1));
        }
    });
}

// Returns 0 on success and -1 when the status line, the menu bar or the tools cannot be made. The
// order matters: the bars must exist before their options, accelerators and menu are set, and the
// tabs and theme work on what was built before them.
ui::LResult CMainFrame::OnCreate() {
    auto& host = GetFrameHost();
    // The frame, its drawings and its dialogs show the program's icon.
    QApplication::setWindowIcon(LoadResourceIcon(ProgramIcon));
    // The status line.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The panes are laid out for the width of the primary screen, or for 1024 when no screen is
    // reported.
    if (!StatusLine().create(this, ui::cmdid::StatusBar) ||
        !StatusLine().SetupPanes(screen ? screen->geometry().width() : 1024))
        return -1;
    // The command bars, and the options they share with the automenu bars.
    auto* bars = static_cast<CZRCommandBars*>(initCommandBars(std::make_unique<CZRCommandBars>()));
    bars->options().iconsWithShadow = true;
    for (ui::CommandBars* b :
         {static_cast<ui::CommandBars*>(bars), static_cast<ui::CommandBars*>(AutoMenuCommandBars())}) {
        b->options().keyboardCues = 2;
        b->options().alwaysShowFullMenus = false;
        b->options().tooltipStyle = 2;
    }
    bars->shortcuts().setAccelerators(LoadAcceleratorResource(AcceleratorTable));
    m_paneManager.install(this, {true, true, false, true, true});
    SetFrame(this);
    // The menu bar of the edition's frame resource.
    const auto menu = LoadMenuResource(host.MainFrameResourceId());
    // A missing menu resource and a bar of another class both give null here, and either one ends
    // the creation.
    m_pMenuBar =
        menu ? dynamic_cast<CZRMenuBar*>(bars->setMenu(*menu, ZRGetMessage(MenuBarTitleMessage))) : nullptr;
    if (!m_pMenuBar)
        return -1;
    m_pMenuBar->setBarFlags(0x2400);
    m_pMenuBar->setCloseable(true);
    bars->setHiddenCommands({kHiddenCommands.begin(), kHiddenCommands.end()});
    if (!CreateTools())
        return -1;
    // Attached before SetTheme, which restyles the tab client only while it is attached; its saved
    // state is loaded after both.
    AttachTabbedWorkspace(true);
    // Qt always draws with a style, so the themed default applies.
    SetTheme(ProfileInt(QStringLiteral("Theme"), 0));
    m_tabClient.LoadState();
    for (const KeyName& k : kKeyNames) {
        QString name = platform::LoadText(k.text);
        if (k.dropPlus)
            name.remove(QLatin1Char('+'));
        // An empty text leaves the key's existing name alone.
        if (!name.isEmpty())
            bars->shortcuts().setKeyName(k.key, name);
    }
    // Done last, when the accelerators and the key names that shortcut texts are made from are
    // both in place.
    if (CZRTabToolBar* bar = MainBar())
        bar->UpdateTabShortcuts();
    return 0;
}

// A command's own prompt wins over the text resource of the same id. Of the resource only the
// first line is used: "Open a file\nOpen" gives "Open a file". Without a line break indexOf
// returns -1, and left then returns the whole text.
QString CMainFrame::GetMessageString(unsigned id) const {
    const QString prompt = GetCommandPrompt(id);
    if (!prompt.isEmpty())
        return prompt;
    const QString text = platform::LoadText(id);
    return text.left(text.indexOf(QLatin1Char('\n')));
}

// Restyles the frame first, then the panes, bars and tabs, with the layout recalculated in between
// because a theme can change sizes. The index is stored at the end; the theme commands compare
// against it, and OnClose saves it for the next start.
void CMainFrame::SetTheme(int index) {
    ApplyFrameTheme(*this, index);
    m_paneManager.setTheme(DockingThemeOf(index));
    m_paneManager.redrawPanes();
    if (commandBars())
        commandBars()->redraw();
    recalcLayout();
    if (m_tabClient.isAttached()) {
        m_tabClient.setFlags(kTabFlags);
        m_tabClient.CheckCommandBarsTheme();
        m_tabClient.refresh();
    }
    if (widget())
        widget()->update();
    m_theme = index;
}

// Switches between tabs and free child windows. It does nothing when the wanted state already
// holds or there is no MDI area, so callers need not check first. Running commands are cancelled
// before any window is rearranged.
void CMainFrame::AttachTabbedWorkspace(bool attach) {
    if (m_tabClient.isAttached() == attach || !mdiArea())
        return;
    GetFrameHost().CancelAllCommands(nullptr);
    GlobalContainer::Instance().SetMdiMaximized(false);
    QMdiArea* area = mdiArea();
    // Bottom to top: the active child comes last, so activating them in turn keeps it active.
    const QList<QMdiSubWindow*> children = area->subWindowList(QMdiArea::StackingOrder);
    // Noted before anything changes, since restoring minimized children or attaching the tabs can
    // move the activation.
    QMdiSubWindow* active = area->activeSubWindow();
    if (!attach) {
        m_tabClient.detach();
        for (QMdiSubWindow* child : children)
            child->showNormal();
        // A second pass, after all children are restored, because showNormal can disturb the
        // stacking. With A, B and C from bottom to top, activating them in that order leaves C on
        // top and active for the cascade.
        for (QMdiSubWindow* child : children)
            area->setActiveSubWindow(child);
        send(ui::msg::MdiCascade);
    } else {
        for (QMdiSubWindow* child : children)
            if (child->isMinimized())
                child->showNormal();
        m_tabClient.attach(this, kTabFlags);
        if (active)
            area->setActiveSubWindow(active);
    }
}

// Children must be free windows to be arranged, so the tabs come off first. If they were attached,
// that step cascades the children, and the requested arrangement then replaces the cascade. The
// result is 1 in either case.
int CMainFrame::ArrangeWindows(ui::MsgId arrangement, ui::WParam how) {
    AttachTabbedWorkspace(false);
    send(arrangement, how);
    return 1;
}

void CMainFrame::ShowDrawingMenuWorkspace() {
    CDrawMenuWnd* menu = GetDrawingMenuWnd();
    if (!menu)
        return;
    // The group is set before the expanded state is loaded, so the state is applied to the tree of
    // this group. The menu window can exist without a tree, hence the second test.
    menu->SetWorkspaceGroup(&WSGroup(), &WSViewParam());
    if (menu->HasTree())
        menu->Tree()->LoadExpandedState();
}

void CMainFrame::SaveDrawingMenuState() {
    if (CDrawMenuWnd* menu = GetDrawingMenuWnd())
        menu->SaveTreeState();
}

// Holds two commands back until the menu about to open has closed completely. The count starts at
// 0: the menu opens (1), a submenu opens (2), the submenu closes (1) and nothing happens, the menu
// closes (0) and the commands go out. A command with id 0 is left out. A new call replaces
// commands that are still waiting.
void CMainFrame::SetPendingMenuCommands(CZRContextMenu::Command send, CZRContextMenu::Command post) {
    m_pendingMenu = {true, 0, send, post};
}

// Keeps a handle and not a pointer, because the target may be gone by the time OnActivateApp uses
// it.
void CMainFrame::RedirectAltKeyUp(ui::WindowHandle target) {
    m_bAltPending = true;
    m_altTarget = target;
}

void CMainFrame::OnActivateApp(bool active) {
    if (active) {
        if (CVek32Doc* doc = FindActiveObjects().document)
            doc->SetDocFlag(CVek32Doc::kFlagAppActive, true);
        CZRSpaceballDeviceManager::Activate();
        return;
    }
    // Once another application is active, the release of Alt goes there, so the target is sent the
    // key-up from here. The request is used up even when the handle no longer leads to a window.
    if (m_bAltPending) {
        if (ui::Window* target = ui::Window::fromHandle(m_altTarget))
            target->send(ui::msg::SysKeyUp, ui::key::Menu, 0);
        m_bAltPending = false;
    }
    CZRSpaceballDeviceManager::Deactivate();
}

// Works once: m_bShown turns later calls into no-ops. Layout and command states are prepared while
// the window is still hidden, and documents are reopened after it shows.
void CMainFrame::ShowMainWindow() {
    if (m_bShown || !mainWidget())
        return;
    auto& host = GetFrameHost();
    QMainWindow* w = mainWidget();
    const int show = ReadWindowShowState(host.RequestedShowCommand());
    // Set even when the window will be maximized or minimized, as this is the rectangle it returns
    // to when restored.
    w->setGeometry(ReadWindowRect());
    LoadState(); // the panes and bars as they were, before the window shows
    host.OnIdle(0);
    recalcLayout();
    post(ui::msg::IdleUpdateCmdUi);
    host.NotifyMainWindowShown();
    switch (show) {
    case platform::WinApp::ShowMaximized:
        w->showMaximized();
        break;
    case platform::WinApp::ShowMinimized:
    case platform::WinApp::Minimize:
    case platform::WinApp::ShowMinNoActive:
        w->showMinimized();
        break;
    default:
        w->show();
        break;
    }
    w->update();
    CZRDockingPaneMiniWnd::InvalidateDeferred();
    ReopenDocuments();
    // Comes after ReopenDocuments, so that it also covers what opening the documents did to the
    // error window.
    if (auto* errors = dynamic_cast<CErrorWnd*>(GetErrorWnd()))
        errors->ResetAutoActivated();
    w->raise();
    w->activateWindow();
    // Raising the main window can cover the floating bars, so they are brought up after it.
    if (commandBars())
        commandBars()->raiseFloatingBars();
    m_bShown = true;
}

// Until SaveAllModified agrees, nothing is written and the window stays open; only running
// commands have been ended. From there on the close goes through.
void CMainFrame::OnClose() {
    auto& host = GetFrameHost();
    host.CancelAllCommands(nullptr);
    if (!host.SaveAllModified())
        return;
    // Lives to the end of the function, so the registry writes below all fall within the one
    // batch.
    const platform::RegistryBatch oneWrite(platform::CurrentUserHive());
    SaveOpenDocuments();
    host.SetSkipSaveAll();
    host.SaveChangedWorkspace();
    // A program that never finished starting skips this block, so its unfinished layout does not
    // replace the stored settings.
    if (host.IsStarted() && mainWidget()) {
        WriteProfileInt(QStringLiteral("Theme"), m_theme);
        const QMainWindow* w = mainWidget();
        const int state = w->isMaximized()   ? platform::WinApp::ShowMaximized
                          : w->isMinimized() ? platform::WinApp::ShowMinimized
                                             : platform::WinApp::ShowNormal;
        WriteProfileInt(QStringLiteral("State"), state);
        // For a maximized or minimized window this saves the restored rectangle, and the state is
        // kept apart. A 1000 x 700 window maximized to 1920 x 1080 is stored as 1000 x 700 plus
        // the maximized state. The current geometry serves when Qt has no valid normal one.
        WriteWindowRect(w->normalGeometry().isValid() ? w->normalGeometry() : w->geometry());
        host.SaveProfiles();
        SaveUserCommands(QString::fromLatin1(kUserCommandsSection));
        m_tabClient.SaveState();
    }
    // The host and the application manager hear of the close while the frame still exists; default
    // handling, which closes it, has to come last.
    host.OnFrameClosing();
    ApplicationManager::Proxy()->OnFrameClosing();
    defaultHandling(ui::Message{ui::msg::Close});
}
