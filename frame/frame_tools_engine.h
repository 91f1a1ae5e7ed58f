#pragma once
// The tools engine: the tool windows in the frame's docking panes, the status line, and the
// engine's half of command routing.

#include "frame/status_line.h"
#include "frame/user_commands.h"
#include "frame/zr_command_bars.h"
#include "kernel_api/profiles.h"
#include "library/embedded_help_frame.h"
#include "panels/manip_panel.h"
#include "platform/ui/command_target.h"
#include "platform/ui/prop_exchange.h"

#include <QPoint>
#include <QRect>

#include <memory>
#include <set>

class AutoToolBar;
class CMainFrame;
class CZRTabToolBar;
class CClipartView;
class CDrawMenuWnd;
class CZRLibrary;
class CFragmentPath;
class CCartulaFrame;
class CCartulaAssemblyWnd;
class CVek32Doc;
class CZRView;
namespace ui {
class CommandBar;
class PropExchange;
class DockingPane;
class Window;
} // namespace ui

// The objects a routing step works on: the active MDI child's active view, the same view when
// it is a kernel view, and its drawing document. Without a drawing document all three are null.
struct ActiveObjects {
    ui::Window* window = nullptr;
    CZRView* view = nullptr;
    CVek32Doc* document = nullptr;
};

// The engine is the profile item "MainFrame": the window layout is its state.
class CFrameToolsEngine : public OstrelProfileItem, public IHelpFrameOwner, public IManipPanelOwner {
public:
    CFrameToolsEngine();
    ~CFrameToolsEngine() override;

    // The window layout of the profile item's "State.xml": loaded before the main window first
    // shows, saved at the close.
    int LoadState() override;
    void SaveState() override;
    void ExchangeLayout(ui::PropExchange& layout, bool withControls);
    QString LayoutFilePath() const;
    // Command 1254: the full-screen layout and back; checked while full screen is on. Each mode
    // keeps its own layout of bars and panes.
    void ToggleFullScreen();
    void UpdateFullScreen(ui::CommandUpdate& update) const;
    bool IsFullScreen() const { return m_fullScreen; }
    // Add-on toolbars: all taken off before a layout loads; after it, each shows as the layout
    // left it when its add-on claims it in this run, and hides otherwise.
    void RemoveAppToolBars();
    void RestoreAppToolBarsVisibility();

    // Creates the fixed panes (the bars of the engine come later); false on any failure.
    bool CreateTools();
    ui::Window* GetPaneWindow(unsigned paneId) const;
    ui::DockingPane* GetPaneByCommand(unsigned command) const;
    void ActivatePane(unsigned command);
    void UpdatePaneCommand(ui::CommandUpdate& update) const;
    ui::LResult OnDockingPaneNotify(const ui::Message& m);
    // The pane's context menu: close, dock or float, auto hide, and the window's own entries.
    void ShowPaneContextMenu(ui::DockingPane* pane, QPoint at);

    // Routing (non-zero / true when handled).
    ui::LResult OnCommand(ui::WParam wParam, ui::LParam lParam);
    bool OnCmdMsg(unsigned id, int code, ui::CommandUpdate* update, ui::HandlerQuery* query, bool& handled);
    // A key pressed outside edit fields: letters and digits typed in a row run the kernel command
    // whose abbreviation they make. The key always goes on its way (false).
    bool OnAbbreviationKey(const ui::Message& keyDown);
    // The Customize sheet (command 35001), modal on the frame's command bars.
    void ShowCustomizeDialog();

    ActiveObjects FindActiveObjects() const;
    // The kernel's requests (wm_ZRCommand): fragment inserts go to the active view, opens to the
    // application. Always 0.
    ui::LResult OnZRCommand(ui::WParam code, CFragmentPath* request);
    // The property, macro, edit-module, variables and PDM assembly panes follow the active drawing,
    // in this order.
    void OnActiveDocumentChanged(CVek32Doc* previous, CVek32Doc* current);
    // The property and PDM assembly panes let go of a closing drawing.
    void OnDocumentClosed(CVek32Doc* document);
    // PDM mode: the PDM menu commands, panes and browser tool windows come and go with it.
    bool SetCartulaMode(bool on);

    // The user tools page on the user commands (command 1215).
    void OnUserTools();
    // A user command runs; its menu item is enabled while a command holds its id.
    void RunUserCommand(unsigned id);
    void UpdateUserCommand(ui::CommandUpdate& update) const;
    // Buttons of the commands already on the bars take their prompts and icons; those of ids the
    // profile no longer holds go.
    void LoadUserCommands(const QString& section);
    void SaveUserCommands(const QString& section) const { m_userCommands.SaveState(section); }
    CZRUserCommands& UserCommands() { return m_userCommands; }
    // The engine's own prompt of a command id (the main bar's and toolbars' texts), empty when none.
    virtual QString GetCommandPrompt(unsigned id) const;
    // The main bar's tab choice (3000-3199) and options (1067 tabs, 1123 lock, 1126 prompts,
    // 1221 large icons); the mode pop-up (1075) fills itself as it opens.
    void OnMainBarCommand(unsigned id);
    void UpdateMainBarCommand(ui::CommandUpdate& update);
    void FillModePopup(ui::CommandBar& popup);
    CZRTabToolBar* MainBar() const;
    // Command 800: the automenu toolbar shows or hides; checked while it shows.
    void OnAutoMenuBarCommand();
    void UpdateAutoMenuBarCommand(ui::CommandUpdate& update) const;

    // The two manipulator panels (placement 1 and 2), made with the bars.
    CManipPanel* GetManipPanel(int placement) const override;

    CStatusLine& StatusLine() { return m_statusLine; }
    // View > Status line (801), the system panel (802) and the active drawing view's rulers (803)
    // and page tabs (804): each shows or hides its bar; the entry is checked while it shows.
    void OnBarCommand(unsigned id);
    void UpdateBarCommand(ui::CommandUpdate& update);
    CZRCommandBars* AutoMenuCommandBars() const { return m_autoMenuBars.get(); }
    // The automatic toolbar, the only bar of the automenu command bars; null before it is made.
    AutoToolBar* GetAutoToolBar() const { return m_pAutoToolBar; }
    CDrawMenuWnd* GetDrawingMenuWnd() const { return m_pDrawMenuWnd.get(); }
    ui::Window* GetEditModuleWnd() const { return m_pEditModuleWnd.get(); }
    ui::Window* GetFirst3DPaneWnd() const { return m_p3DWnd[0].get(); }
    ui::Window* GetSecond3DPaneWnd() const { return m_p3DWnd[1].get(); }
    ui::Window* GetThird3DPaneWnd() const { return m_p3DWnd[2].get(); }
    ui::Window* GetBirdsEyeView() const { return m_pBirdsEye.get(); }
    ui::Window* GetErrorWnd() const { return m_pErrorWnd.get(); }
    ui::Window* GetPropWnd() const { return m_pPropWnd.get(); }
    ui::Window* GetMacroWnd() const { return m_pMacroWnd.get(); }
    CMainFrame* Frame() const { return m_pFrame; }
    void SetFrame(CMainFrame* frame) { m_pFrame = frame; }
    unsigned MarkedCommand() const { return m_markedCommand; }
    // Embedded help: a topic shows (and on first use makes) the help frame; none closes it.
    bool ShowHelpTopic(const QString* topic);
    // A clip-art view of the library in a docking pane of its own, docked with `dockWith` or
    // floating at the point; null when no pane could be made.
    CClipartView* OpenLibraryWindow(CZRLibrary* library, ui::DockingPane* dockWith, const QPoint* at);
    void CloseHelpFrame();
    void OnHelpFrameDestroyed() override { m_pHelpFrame.release(); }
    CEmbeddedHelpFrame* HelpFrame() const { return m_pHelpFrame.get(); }
    void FollowMainFrame();

private:
    void LoadLayoutFile();
    bool CreatePanes();
    bool CreateBars();
    bool CreateBuiltInBars(ui::CommandBars& bars);
    bool CreateAutoToolBar();
    // A library tool window's pane goes with its window, unless the window hosts an add-on's.
    bool DestroyToolWindowPane(ui::DockingPane* pane);
    // The member window of a fixed pane, window made or not.
    ui::Window* PaneMember(unsigned paneId) const;
    void Mark(unsigned id, ui::CommandUpdate* update);
    void Unmark(unsigned id);

    std::unique_ptr<CDrawMenuWnd> m_pDrawMenuWnd;
    std::unique_ptr<ui::Window> m_pBirdsEye;
    std::unique_ptr<ui::Window> m_pErrorWnd;
    std::unique_ptr<ui::Window> m_pVariablesWnd;
    std::unique_ptr<ui::Window> m_pPropWnd;
    std::unique_ptr<ui::Window> m_pMacroWnd;
    std::unique_ptr<ui::Window> m_p3DWnd[3];
    std::unique_ptr<ui::Window> m_pEditModuleWnd;
    std::unique_ptr<CZRCommandBars> m_autoMenuBars;
    AutoToolBar* m_pAutoToolBar = nullptr; // owned by m_autoMenuBars
    CStatusLine m_statusLine;
    std::unique_ptr<CCartulaFrame> m_pCartula[4]; // kinds 2, 0, 1, 3
    std::unique_ptr<CCartulaAssemblyWnd> m_pAssembly;
    std::unique_ptr<CEmbeddedHelpFrame> m_pHelpFrame;
    unsigned m_markedCommand = 0;
    QString m_typedAbbreviation;
    CZRUserCommands m_userCommands;
    std::shared_ptr<CManipPanel> m_manipPanels[2];
    CMainFrame* m_pFrame = nullptr;
    // The layout of the screen mode that is not showing (a "FullScreenLayout" section).
    std::unique_ptr<ui::PropExchange> m_otherLayout;
    bool m_fullScreen = false;
    QRect m_windowedRect; // where the window stood before full screen
};

// The main window's automatic toolbar; null when the main window is no tools engine or has none.
AutoToolBar* GetAutoToolBar();

// The drawing-menu window of the main window's tools engine while it has its window, else null.
CDrawMenuWnd* GetDrawingMenuWnd();

// Shows or hides the PDM commands wherever they stand in the menu bar's tree.
void ShowCartulaMenuCommands(ui::CommandBar* menuBar, bool show);

// Registers the icon of every command of the built-in bars that has one.
void RegisterCommandIcons(ui::ImageManager& images);

// The floating object toolbar hides before most commands.
void HidePopupToolbar();
// The process-wide ids whose controls show the running-command mark.
std::set<unsigned>& MarkedCommandIds();
