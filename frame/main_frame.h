#pragma once
// The program's single MDI main window: command bars, menu bar, status line, docking tool panes
// and the MDI tab strip; every command id of the program passes its routing.

#include "frame/frame_tools_engine.h"
#include "frame/zr_docking.h"
#include "frame/zr_tab_client.h"
#include "kernel_api/documents/zr_context_menu.h"
#include "kernel_api/fragment_path.h"
#include "platform/ui/drop_target.h"
#include "platform/ui/frame_window.h"

#include <memory>
#include <vector>

class CClipObj;
namespace ui {
struct MenuTemplate;
}

class CMainFrame : public ui::MdiFrameWindow, public CFrameToolsEngine, public ui::DropTarget {
public:
    static constexpr int kNoTheme = 1186;
    static constexpr unsigned kTabFlags = 31;

    CMainFrame();
    ~CMainFrame() override;

    // Creates the hidden window (its WM_CREATE runs); false when a step failed.
    bool Create();
    void ShowMainWindow();
    void AttachTabbedWorkspace(bool attach);
    void SetTheme(int index);
    int Theme() const { return m_theme; }
    // Tile, cascade or arrange: the tab strip goes first. Returns 1.
    int ArrangeWindows(ui::MsgId arrangement, ui::WParam how = 0);
    // The documents open at the close, and reopened at the next start; kept with the layout.
    void SaveOpenDocuments();
    void ReopenDocuments();
    void ShowDrawingMenuWorkspace();
    void SaveDrawingMenuState();
    // Rebuilds the menu bar's popup of installed workspaces (commands 1144 and on, at most 11)
    // after the open-workspace command; without installed workspaces there is none.
    void UpdateInstalledLibrariesMenu();
    // Insert a popup with the menu's content, or a command, into the menu bar at the place the
    // mode word gives (menu_bar_edit.h); a popup with a key first replaces every control of that
    // key. False when nothing was added.
    bool AddMenuPopup(const QString& caption, const ui::MenuTemplate* menu, int anchor, unsigned mode,
                      const QString& key);
    bool AddMenuCommand(const QString& caption, unsigned id, int anchor, unsigned mode);
    // The buttons of the property window's top form follow the 3D module's command states.
    void UpdatePropertyFormButtons();
    // Alt key-up forwarding armed by the application proxy.
    void RedirectAltKeyUp(ui::WindowHandle target);
    // A kernel context menu's commands: sent and posted to the frame once the last popup that
    // opens from now on has closed.
    void SetPendingMenuCommands(CZRContextMenu::Command send, CZRContextMenu::Command post);
    // While a context menu fills, controls made for the bars keep no description or tooltip.
    void SetControlCreationOverride(bool on) { m_bControlOverride = on; }
    bool IsControlCreationOverride() const { return m_bControlOverride; }

    CZRDockingPaneManager& GetDockingPaneManager() { return m_paneManager; }
    ui::DockingPaneManager* dockingPanes() override { return &m_paneManager; }
    CZRTabClientWnd& GetTabClient() { return m_tabClient; }
    CZRMenuBar* GetMenuBar() const { return m_pMenuBar; }
    bool WasShown() const { return m_bShown; }

    // The prompt of a command: the tools engine's, else the first line of its resource text.
    QString GetMessageString(unsigned id) const override;

    // Files dropped from the desktop: one on a drawing view is inserted there, others open.
    void OnDropFiles(const ui::DroppedFiles& drop);
    // Library objects dragged from a library browser.
    ui::DropEffect OnDragEnter(const QMimeData& data, QPoint screenPoint) override;
    ui::DropEffect OnDragOver(const QMimeData& data, QPoint screenPoint) override;
    void OnDragLeave() override;
    ui::DropEffect OnDrop(const QMimeData& data, QPoint screenPoint) override;

    // Routing.
    bool OnWndMsg(const ui::Message& m, ui::LResult& result) override;
    bool OnCommand(ui::WParam wParam, ui::LParam lParam) override;
    bool OnCmdMsg(unsigned id, int code, ui::CommandUpdate* update, ui::HandlerQuery* query) override;
    bool PreTranslateMessage(const ui::Message& m) override;

private:
    void BuildMessageMap();
    ui::LResult OnCreate();
    void OnClose();
    void OnActivateApp(bool active);
    bool RouteWndMsg(const ui::Message& m, ui::LResult& result);
    bool RouteCommand(ui::WParam wParam, ui::LParam lParam);
    void RequestInsertOnView(ui::Window& view, const QString& path, QPoint screenPoint);

    CZRDockingPaneManager m_paneManager;
    CZRTabClientWnd m_tabClient;
    bool m_bAltPending = false;
    ui::WindowHandle m_altTarget = 0;
    CZRMenuBar* m_pMenuBar = nullptr;
    int m_theme = -1;
    bool m_bControlOverride = false;
    struct PendingMenuCommands {
        bool armed = false;
        int openPopups = 0;
        CZRContextMenu::Command send;
        CZRContextMenu::Command post;
    } m_pendingMenu;
    bool m_bShown = false;
    std::vector<std::unique_ptr<CFragmentPath>> m_dropRequests;
};

// What a drag of library objects would do: the first of the drawings, libraries and groups formats
// the data offers decides; a move when the clipboard object holds at least one of that kind.
ui::DropEffect LibraryDropEffect(const QStringList& formats, const CClipObj& clip);

// The application's main window as the main frame; null when there is none or it is another.
CMainFrame* GetMainFrame();
