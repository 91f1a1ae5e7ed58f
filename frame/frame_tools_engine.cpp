/*
 * Builds the main frame's fixed tool panes from one table and keeps menu commands, pane
 * notifications and pane windows in step. The constructor makes the window objects; CreateTools,
 * which needs SetFrame to have run, then gives them real windows inside docking panes and installs
 * callbacks for the library. Afterwards a command id leads through the table to a pane id, and
 * from there to the member window and the manager's pane. Library tool windows have an id range of
 * their own and can be destroyed with their pane, while fixed panes are only closed.
 */
#include "frame/frame_tools_engine.h"

#include "frame/frame_host.h"
#include "frame/frame_ids.h"
#include "frame/main_frame.h"
#include "frame/tool_panes.h"
#include "frame/tool_windows.h"
#include "kernel_api/documents/container_errors.h"
#include "kernel_api/documents/kernel_windows.h"
#include "kernel_api/documents/zr_3d_gateway.h"
#include "kernel_api/documents/zr_session_state.h"
#include "kernel_api/documents/zr_tab_view.h"
#include "kernel_api/documents/zr_view.h"
#include "kernel_api/global_container.h"
#include "kernel_api/messages.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/cartula_frame.h"
#include "library/clipart_view.h"
#include "library/draw_menu_wnd.h"
#include "library/options_dlg.h"
#include "library/tool_windows.h"
#include "library/ws_splitter_wnd.h"
#include "library/ws_tree_list_ctrl.h"
#include "panels/sys_panel_toolbar.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/core/win_app.h"
#include "platform/ui/command_update.h"
#include "platform/ui/resource_icons.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

using namespace frameid;

namespace {

// The display name of the engine's profile item.
constexpr unsigned kProfileItemName = 41004;

// A docks at the bottom, B at the left, and C is split off the first pane of B. The values index
// the groups array in CreatePanes, so they must stay 0, 1 and 2.
enum class Group { A, B, C };
// Tells PaneTitle how to read a row's title number: as a kernel message, as a text resource, or
// not at all, when the assembly window class supplies the title itself.
enum class TitleFrom { Message, Text, AssemblyTitle };

// Ties a pane to its menu command, title source, icon and dock group. A new fixed pane needs a row
// here and an entry in PaneMember; without the latter CreatePanes skips it.
struct PaneRow {
    unsigned pane;
    unsigned command;
    TitleFrom titleFrom;
    unsigned title;
    unsigned icon; // 0: none
    Group group;
};

// The fixed panes in creation order; within a group each pane is tabbed onto the one before.
constexpr std::array<PaneRow, 15> kPanes = {{
    {PanePdmStorage, 787, TitleFrom::Message, 3583, 0, Group::A},
    {PanePdmDesktop, 788, TitleFrom::Message, 3584, 0, Group::A},
    {PanePdmFavourites, 789, TitleFrom::Message, 3585, 0, Group::A},
    {PanePdmFourth, 791, TitleFrom::Text, res::IDS_PANE_PDM_FOURTH, 0, Group::A},
    {PanePdmAssembly, 814, TitleFrom::AssemblyTitle, 0, 0, Group::B},
    {Pane3DFirst, 785, TitleFrom::Message, 3402, 4148, Group::B},
    {PaneDrawingMenu, 783, TitleFrom::Text, res::IDS_PANE_DRAWING_MENU, 4150, Group::B},
    {PaneProperties, 811, TitleFrom::Message, 2753, 4149, Group::B},
    {Pane3DSecond, 790, TitleFrom::Message, 30332, 4172, Group::B},
    {Pane3DThird, 792, TitleFrom::Message, 30580, 4226, Group::B},
    {PaneEditModule, 813, TitleFrom::Message, 31045, 447, Group::B},
    {PaneMacro, 812, TitleFrom::Message, 30702, 425, Group::B},
    {PaneBirdsEye, 782, TitleFrom::Message, 163, 4147, Group::C},
    {PaneErrors, 784, TitleFrom::Text, res::IDS_PANE_ERRORS, 4153, Group::C},
    {PaneVariables, 786, TitleFrom::Text, res::IDS_PANE_VARIABLES, 1011, Group::C},
}};

QString PaneTitle(const PaneRow& row) {
    switch (row.titleFrom) {
    case TitleFrom::Message:
        return ZRGetMessage(row.title);
    case TitleFrom::Text:
        return platform::LoadText(row.title);
    case TitleFrom::AssemblyTitle:
        break;
    }
    return CCartulaAssemblyWnd::GetPaneTitle();
}

// Null means that the command belongs to no fixed pane; callers rely on this to turn away foreign
// ids.
const PaneRow* RowOfCommand(unsigned command) {
    for (const PaneRow& row : kPanes)
        if (row.command == command)
            return &row;
    return nullptr;
}

// Panes that the saved layout opens: closed after creation.
constexpr std::array<unsigned, 12> kClosedAtStart = {
    PanePdmFourth, PanePdmFavourites, PanePdmDesktop, PanePdmStorage, PanePdmAssembly, PaneErrors,
    PaneBirdsEye,  PaneMacro,         PaneEditModule, Pane3DThird,    Pane3DSecond,    PaneProperties};

// The PDM frames in the order they are made; they sit in that order in the engine.
constexpr std::array<int, 4> kCartulaKinds = {2, 0, 1, 3};

// Maps a kind to its index in m_pCartula: kind 2 gives slot 0, kind 0 slot 1, kind 1 slot 2 and
// kind 3 slot 3. An unlisted kind would give 4, one past the array, so pass only kinds from
// kCartulaKinds.
std::size_t CartulaSlot(int kind) {
    return static_cast<std::size_t>(std::find(kCartulaKinds.begin(), kCartulaKinds.end(), kind) -
                                    kCartulaKinds.begin());
}

// Null when there is no module, when it reports itself as not present, or when it has another
// type. The constructor then leaves the member empty and the pane is never created.
const EditModuleProxy* EditModule() {
    const ZRKernelModule* module = GlobalContainer::Instance().EditModule();
    return module && module->IsPresent() ? dynamic_cast<const EditModuleProxy*>(module) : nullptr;
}

bool IsViewerOrLight(unsigned edition) {
    return edition == EditionViewer || edition == EditionLight;
}

bool Is3DPane(unsigned pane) {
    return pane == Pane3DFirst || pane == Pane3DSecond || pane == Pane3DThird;
}

} // namespace

// The member of the same name returns the object as soon as it exists; this one also demands that
// the main window is a tools engine and that the menu's window has been made.
CDrawMenuWnd* GetDrawingMenuWnd() {
    auto* engine = dynamic_cast<CFrameToolsEngine*>(ui::mainWindow());
    CDrawMenuWnd* menu = engine ? engine->GetDrawingMenuWnd() : nullptr;
    return menu && menu->isWindow() ? menu : nullptr;
}

std::set<unsigned>& MarkedCommandIds() {
    static std::set<unsigned> ids;
    return ids;
}

// Makes objects only. Their child windows come in CreatePanes, because they need the frame as
// parent and it is not set yet.
CFrameToolsEngine::CFrameToolsEngine()
    : OstrelProfileItem(QStringLiteral("MainFrame"), platform::LoadText(kProfileItemName)) {
    for (int kind : kCartulaKinds)
        m_pCartula[CartulaSlot(kind)] = std::make_unique<CCartulaFrame>(kind);
    m_pAssembly = std::make_unique<CCartulaAssemblyWnd>();
    m_pDrawMenuWnd = std::make_unique<CDrawMenuWnd>();
    if (const EditModuleProxy* edit = EditModule())
        m_pEditModuleWnd.reset(edit->CreatePaneWnd());
    auto& host = GetFrameHost();
    m_pBirdsEye = host.CreateToolPaneWindow(PaneBirdsEye);
    m_pErrorWnd = host.CreateToolPaneWindow(PaneErrors);
    // In these two editions the error pane, if it offers the interface, is told not to show
    // itself; CreatePanes also closes it at the start.
    if (IsViewerOrLight(host.EditionCode()))
        if (auto* errors = dynamic_cast<IZRErrorPane*>(m_pErrorWnd.get()))
            errors->SetAutoShow(false);
    m_pVariablesWnd = host.CreateToolPaneWindow(PaneVariables);
    m_pPropWnd = host.CreateToolPaneWindow(PaneProperties);
    m_pMacroWnd = host.CreateToolPaneWindow(PaneMacro);
    // Without the gateway the three slots stay null and CreatePanes passes over their rows. The
    // raw pointers returned here become owned by the engine.
    if (ZR3DGateway* g = Get3DGateway()) {
        m_p3DWnd[0].reset(g->CreateFirstPaneWnd());
        m_p3DWnd[1].reset(g->CreateSecondPaneWnd());
        m_p3DWnd[2].reset(g->CreateThirdPaneWnd());
    }
    m_autoMenuBars = std::make_unique<CZRCommandBars>();
}

// The library's callbacks go first, since two of them capture this engine and must not be called
// while its windows are being torn down. The resets then fix the order of destruction, which would
// otherwise be the reverse of the member declarations.
CFrameToolsEngine::~CFrameToolsEngine() {
    SetLibraryWindowOpener(nullptr);
    SetBrowserWindowLocator(nullptr);
    CWSGTreeNListCtrl::SetOptionsDialog(nullptr);
    m_pHelpFrame.reset();
    m_pDrawMenuWnd.reset();
    m_pEditModuleWnd.reset();
    m_pBirdsEye.reset();
    m_pErrorWnd.reset();
    m_pVariablesWnd.reset();
    m_pPropWnd.reset();
    m_pMacroWnd.reset();
    for (auto& window : m_p3DWnd)
        window.reset();
    for (int kind : {0, 2, 1, 3})
        m_pCartula[CartulaSlot(kind)].reset();
    m_pAssembly.reset();
    // The toolbar belongs to m_autoMenuBars, so the plain pointer is cleared before its owner
    // deletes the bar.
    m_pAutoToolBar = nullptr;
    m_autoMenuBars.reset();
}

// A null topic closes the help frame and counts as success. Otherwise the result is that of the
// navigation, or false when the side frame could not be made.
bool CFrameToolsEngine::ShowHelpTopic(const QString* topic) {
    if (!topic) {
        m_pHelpFrame.reset();
        return true;
    }
    if (m_pHelpFrame && !m_pHelpFrame->isWindow())
        m_pHelpFrame.reset(); // the user closed it
    if (!m_pHelpFrame) {
        m_pHelpFrame = std::make_unique<CEmbeddedHelpFrame>(this);
        if (!m_pHelpFrame->CreateSideFrame()) {
            // Dropping the half-made frame lets the next request start afresh instead of
            // navigating in a frame without a window.
            m_pHelpFrame.reset();
            return false;
        }
    }
    return m_pHelpFrame->Navigate(*topic);
}

// The close message is sent while the object is still alive. If the frame reports its destruction
// during that call, OnHelpFrameDestroyed releases the pointer and the reset below has nothing left
// to delete.
void CFrameToolsEngine::CloseHelpFrame() {
    if (m_pHelpFrame)
        m_pHelpFrame->send(ui::msg::SysCommand, ui::syscmd::Close);
    m_pHelpFrame.reset();
}

void CFrameToolsEngine::FollowMainFrame() {
    if (m_pHelpFrame)
        m_pHelpFrame->FollowMainFrame();
}

// Placements count from 1, so placement 2 reads index 1; other values give null, as does a panel
// not made yet.
CManipPanel* CFrameToolsEngine::GetManipPanel(int placement) const {
    return placement == 1 || placement == 2 ? m_manipPanels[placement - 1].get() : nullptr;
}

// Null stands both for an unknown id and for a member that was not made. The PDM entries use slot
// numbers, not kinds: PanePdmStorage is slot 0, which holds kind 2.
ui::Window* CFrameToolsEngine::PaneMember(unsigned paneId) const {
    const std::pair<unsigned, ui::Window*> members[] = {
        {PaneDrawingMenu, m_pDrawMenuWnd.get()},  {PaneBirdsEye, m_pBirdsEye.get()},
        {PaneErrors, m_pErrorWnd.get()},          {PaneVariables, m_pVariablesWnd.get()},
        {PaneProperties, m_pPropWnd.get()},       {PaneMacro, m_pMacroWnd.get()},
        {Pane3DFirst, m_p3DWnd[0].get()},         {Pane3DSecond, m_p3DWnd[1].get()},
        {Pane3DThird, m_p3DWnd[2].get()},         {PaneEditModule, m_pEditModuleWnd.get()},
        {PanePdmStorage, m_pCartula[0].get()},    {PanePdmDesktop, m_pCartula[1].get()},
        {PanePdmFavourites, m_pCartula[2].get()}, {PanePdmFourth, m_pCartula[3].get()},
        {PanePdmAssembly, m_pAssembly.get()},
    };
    for (const auto& [id, window] : members)
        if (id == paneId)
            return window;
    return nullptr;
}

// Stricter than PaneMember: it returns the member only once its window exists, so the result can
// be attached to a pane.
ui::Window* CFrameToolsEngine::GetPaneWindow(unsigned paneId) const {
    ui::Window* w = PaneMember(paneId);
    return w && w->isWindow() ? w : nullptr;
}

bool CFrameToolsEngine::CreateTools() {
    // The checks run in this order and stop at the first failure. No callback is installed unless
    // panes and bars both succeeded.
    if (!m_pFrame || !CreatePanes() || !CreateBars())
        return false;
    SetLibraryWindowOpener([this](CZRLibrary* library, ui::DockingPane* dockWith, const QPoint* at) {
        return OpenLibraryWindow(library, dockWith, at);
    });
    SetBrowserWindowLocator([this]() -> ui::Window* {
        // Inside the class this name means the member function, not the free one, so the lambda
        // depends on this engine and the destructor has to clear it.
        CDrawMenuWnd* menu = GetDrawingMenuWnd();
        return menu ? menu->Splitter() : nullptr;
    });
    CWSGTreeNListCtrl::SetOptionsDialog(RunViewOptionsDialog);
    SetCartulaBrowserOpener(OpenCartulaBrowserWindow);
    return true;
}

// Works in three passes: it creates the panes and their windows, tabs each group together, and
// then closes what should not be open at the start. One failed pane ends the whole creation with
// false.
bool CFrameToolsEngine::CreatePanes() {
    CZRDockingPaneManager& panes = m_pFrame->GetDockingPaneManager();
    std::array<std::vector<ui::DockingPane*>, 3> groups;
    for (const PaneRow& row : kPanes) {
        ui::Window* window = PaneMember(row.pane);
        // A member that was not made costs only its own pane. The group list closes the gap, so
        // the next pane is tabbed onto the last one that exists.
        if (!window)
            continue;
        ui::DockingPane* pane = nullptr;
        switch (row.group) {
        case Group::A:
            pane = panes.createPane(row.pane, {240, 240}, ui::DockDirection::Bottom);
            break;
        case Group::B:
            pane = panes.createPane(row.pane, {240, 120}, ui::DockDirection::Left);
            break;
        case Group::C: {
            // The first pane of group B is the neighbour to split from, so rows of B must stand
            // before rows of C in kPanes.
            const auto& b = groups[static_cast<int>(Group::B)];
            pane = panes.createPane(row.pane, {240, 60}, ui::DockDirection::Left,
                                    b.empty() ? nullptr : b.front());
            break;
        }
        }
        // A pane window that cannot make its content makes the frame's creation fail.
        if (!pane || !window->createChild(m_pFrame, row.pane, QStringLiteral("STATIC")) ||
            window->send(ui::msg::Create) == -1)
            return false;
        pane->attach(window);
        const QString title = PaneTitle(row);
        pane->setTitle(title);
        pane->setTabCaption(title);
        if (row.icon) {
            const QIcon icon = LoadResourceIcon(row.icon);
            panes.images().setIcon(row.pane, icon);
            pane->setIcon(icon);
        }
        groups[static_cast<int>(row.group)].push_back(pane);
        // The gateway hears of a window only after it has been created and attached to its pane.
        if (Is3DPane(row.pane))
            if (ZR3DGateway* g = Get3DGateway())
                g->OnPaneWndCreated(window);
    }
    // Tabbed only now: a pane split beside a tabbed one would land among its tabs.
    for (const auto& group : groups) {
        // Chains the tabs by pairs: in group C, PaneErrors goes onto PaneBirdsEye and then
        // PaneVariables onto PaneErrors. Groups with one pane or none skip the loop.
        for (std::size_t i = 1; i < group.size(); ++i)
            panes.attachPane(group[i], group[i - 1]);
        if (!group.empty())
            panes.showPane(group.front(), false);
    }

    // The editions differ in what stays open. Normally these are Pane3DFirst, PaneDrawingMenu and
    // PaneVariables, where they exist; the viewer edition loses PaneVariables, and the light
    // edition keeps only PaneDrawingMenu.
    const unsigned edition = GetFrameHost().EditionCode();
    std::vector<unsigned> closed(kClosedAtStart.begin(), kClosedAtStart.end());
    if (IsViewerOrLight(edition))
        closed.insert(closed.end(), {PaneErrors, PaneVariables});
    if (edition == EditionLight)
        closed.push_back(Pane3DFirst);
    for (unsigned id : closed)
        panes.closePane(panes.findPane(id));
    return true;
}

// Answers only for a pane that can be used now: the command has a row, the frame is set, the
// window exists and, for PDM panes, the window reports itself available. A null result makes
// ActivatePane do nothing.
ui::DockingPane* CFrameToolsEngine::GetPaneByCommand(unsigned command) const {
    const PaneRow* row = RowOfCommand(command);
    if (!row || !m_pFrame || !GetPaneWindow(row->pane))
        return nullptr;
    if (row->group == Group::A) {
        auto* cartula = dynamic_cast<CCartulaFrame*>(GetPaneWindow(row->pane));
        if (!cartula || !cartula->IsAvailable())
            return nullptr;
    }
    if (row->pane == PanePdmAssembly && !m_pAssembly->IsAvailable())
        return nullptr;
    return m_pFrame->GetDockingPaneManager().findPane(row->pane);
}

void CFrameToolsEngine::ActivatePane(unsigned command) {
    // Moves the focus from a visible property pane to the active view before the toggle below can
    // close the pane.
    if (command == 811 && m_pPropWnd && m_pPropWnd->isVisible())
        if (ActiveObjects a = FindActiveObjects(); a.view)
            a.view->setFocus();
    ui::DockingPane* pane = GetPaneByCommand(command);
    if (!pane)
        return;
    // The entry's tick says the pane is open: choosing it takes a pane in sight away, as the
    // pane's close button does; a closed one, or one behind another pane's tab, comes to the front.
    CZRDockingPaneManager& panes = m_pFrame->GetDockingPaneManager();
    if (pane->isShowing())
        panes.closePane(pane);
    else
        panes.showPane(pane, true);
}

// The tick follows isClosed, whereas ActivatePane tests isShowing. A pane hidden behind another
// tab is therefore ticked, yet choosing its entry brings it to the front instead of closing it.
void CFrameToolsEngine::UpdatePaneCommand(ui::CommandUpdate& update) const {
    const PaneRow* row = RowOfCommand(update.id());
    ui::DockingPane* pane = row && m_pFrame ? m_pFrame->GetDockingPaneManager().findPane(row->pane) : nullptr;
    const bool shown = pane && !pane->isClosed();
    // The PDM panes: offered while their window is available or shown, titled as PDM names them.
    if (row && (row->group == Group::A || row->pane == PanePdmAssembly)) {
        // PaneMember serves here because availability and title are asked even before the window
        // is made. A failed cast leaves only the assembly window, which has its own type.
        auto* cartula = dynamic_cast<CCartulaFrame*>(PaneMember(row->pane));
        const bool available = cartula ? cartula->IsAvailable() : m_pAssembly->IsAvailable();
        // A pane still open stays enabled after its window becomes unavailable, so the entry does
        // not go grey while it is ticked.
        update.enable(available || shown);
        update.setCheck(shown ? 1 : 0);
        const QString title = cartula ? cartula->GetTitle() : CCartulaAssemblyWnd::GetPaneTitle();
        // With the integration off or an empty title, the entry keeps the text it already has.
        if (Tessel().IsIntegrationOn() && !title.isEmpty())
            update.setText(title);
        return;
    }
    const bool exists = GetPaneByCommand(update.id()) != nullptr;
    update.enable(exists);
    update.setCheck(exists && shown ? 1 : 0);
}

// Returns 1 for a notification dealt with here and 0 for one left to the docking framework,
// including those without a pane.
ui::LResult CFrameToolsEngine::OnDockingPaneNotify(const ui::Message& m) {
    const auto* note = ui::payloadAs<ui::PaneNotification>(m);
    if (!note || !note->pane)
        return 0;
    ui::DockingPane* pane = note->pane;
    switch (m.wParam) {
    case ui::panenotify::ShowWindow:
        // A pane that already has its window needs nothing. Otherwise a fixed pane gets its member
        // window back, and any other id is looked up among the library tool windows, whose content
        // is made at this point.
        if (pane->hasValidWindow())
            return 1;
        if (ui::Window* w = GetPaneWindow(pane->id())) {
            pane->attach(w);
            if (auto* cartula = dynamic_cast<CCartulaFrame*>(w))
                cartula->UpdatePaneTitle(pane);
        } else if (CClipartView* tool = FindToolWindowById(pane->id())) {
            tool->CreateContent(pane);
            pane->attach(tool);
        }
        return 1;
    case ui::panenotify::RightClick:
    case ui::panenotify::ContextMenu:
        ShowPaneContextMenu(pane, note->point);
        return 1;
    case ui::panenotify::Action:
        if (pane->id() == PaneProperties && note->action == ui::paneaction::Docked) {
            // Docking widens the property pane's size limits to between 0 and 32000 each way, so
            // earlier limits do not hinder the docked layout.
            pane->setMinTrackSize({0, 0});
            pane->setMaxTrackSize({32000, 32000});
            return 1;
        }
        // Only a library tool window can be destroyed here. For a fixed pane the call returns
        // false, and the closed pane keeps its window for the next showing.
        if (note->action == ui::paneaction::Closed && DestroyToolWindowPane(pane))
            return 1;
        if (pane->id() == PaneProperties && note->action == ui::paneaction::Floated) {
            if (auto* properties = dynamic_cast<IZRPropertyPane*>(m_pPropWnd.get()))
                properties->InvalidateLayout();
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

// False means that nothing was changed: the id lies outside the tool window range, or the tool
// refuses to go with its pane. After true both pane and tool are gone, so the caller must not
// touch either again.
bool CFrameToolsEngine::DestroyToolWindowPane(ui::DockingPane* pane) {
    if (pane->id() < ToolWindowFirst || pane->id() > ToolWindowLast)
        return false;
    CClipartView* tool = FindToolWindowById(pane->id());
    if (tool && !tool->CanDestroyWithPane())
        return false;
    if (tool)
        tool->DestroyContent();
    // The pane lets go of the window before it is destroyed, and the tool is deleted last, so
    // neither is left pointing at a deleted object. A pane without a tool is destroyed just the
    // same.
    pane->attach(nullptr);
    m_pFrame->GetDockingPaneManager().destroyPane(pane);
    delete tool;
    return true;
}

void CFrameToolsEngine::ShowPaneContextMenu(ui::DockingPane* pane, QPoint at) {
    std::vector<platform::PopupMenuItem> items = {
        {PaneMenuClose, ZRGetMessage(MsgPaneClose), true, false},
        {PaneMenuDock, ZRGetMessage(MsgPaneDock), !pane->isAutoHidden(), false},
        {PaneMenuAutoHide, ZRGetMessage(MsgPaneAutoHide), true, pane->isAutoHidden()},
    };
    // Fixed panes are tried first, then library tool windows. Whichever is found may add entries
    // of its own, if it implements IZRDockingPaneChild.
    ui::Window* window = GetPaneWindow(pane->id());
    if (!window)
        window = FindToolWindowById(pane->id());
    auto* child = dynamic_cast<IZRDockingPaneChild*>(window);
    if (child)
        child->AddContextMenuItems(items);
    const unsigned choice = platform::CurrentUserInteraction().PopupMenu(
        {m_pFrame->widget(), at.x(), at.y(), false, std::move(items)});
    CZRDockingPaneManager& panes = m_pFrame->GetDockingPaneManager();
    switch (choice) {
    // Zero means that the menu was dismissed without a choice.
    case 0:
        return;
    case PaneMenuClose:
        // A library tool window is destroyed with its pane; when that is refused, or the pane is a
        // fixed one, it is merely closed and can be shown again.
        if (!DestroyToolWindowPane(pane))
            panes.closePane(pane);
        return;
    case PaneMenuAutoHide:
        panes.toggleAutoHide(pane);
        return;
    case PaneMenuDock:
        if (!pane->isFloating())
            panes.toggleDocking(pane);
        return;
    default:
        // An id that is none of the built-in entries came from the child's AddContextMenuItems, so
        // it goes back to the same child. Its ids must not coincide with the built-in ones.
        if (child)
            child->OnContextMenuCommand(choice);
    }
}

namespace {
// Null when no drawing is active or its view is of another type, so callers need only one test.
CZRTabView* ActiveTabView(const ActiveObjects& active) {
    return dynamic_cast<CZRTabView*>(active.view);
}
} // namespace

void CFrameToolsEngine::OnBarCommand(unsigned id) {
    switch (id) {
    case frameid::StatusLine:
        // Before the status line has its window there is nothing to toggle, and UpdateBarCommand
        // shows the entry disabled.
        if (m_statusLine.isWindow())
            m_statusLine.show(!m_statusLine.isVisible());
        break;
    case frameid::SystemPanel:
        if (CSysPanelToolbar* panel = GetSysPanelToolbar())
            panel->setBarVisible(!panel->isBarVisible());
        break;
    case frameid::Rulers:
        if (auto* view = dynamic_cast<CZRTabView*>(ZRGetActiveView()))
            view->OnShowRulers();
        break;
    case frameid::PageTabs:
        if (CZRTabView* view = ActiveTabView(FindActiveObjects()))
            view->OnTabs();
        break;
    default:
        break;
    }
}

// Counterpart of OnBarCommand for the state of the entries; an id added to one switch needs a case
// in the other.
void CFrameToolsEngine::UpdateBarCommand(ui::CommandUpdate& update) {
    switch (update.id()) {
    case frameid::StatusLine:
        update.enable(m_statusLine.isWindow());
        update.setCheck(m_statusLine.isWindow() && m_statusLine.isVisible() ? 1 : 0);
        break;
    case frameid::SystemPanel: {
        const CSysPanelToolbar* panel = GetSysPanelToolbar();
        update.enable(panel != nullptr);
        update.setCheck(panel && panel->isBarVisible() ? 1 : 0);
        break;
    }
    case frameid::Rulers:
    case frameid::PageTabs: {
        // Rulers and page tabs belong to the view, so an active tab view sets the entry's state
        // itself. Without one the entry is disabled.
        CZRTabView* view = ActiveTabView(FindActiveObjects());
        if (!view)
            update.enable(false);
        else if (update.id() == frameid::Rulers)
            view->OnUpdateShowRulers(&update);
        else
            view->OnUpdateTabs(&update);
        break;
    }
    default:
        break;
    }
}
