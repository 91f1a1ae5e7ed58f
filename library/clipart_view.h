#pragma once
// The library browser's tool windows: each is a pane of the main frame and stands in a
// process-wide list of tool windows.

#include "frame/docking_pane_child.h"
#include "library/ca_list_ctrl.h"
#include "platform/ui/window.h"

#include <QRect>

#include <functional>
#include <memory>
#include <vector>

class QPoint;
class CZRLibrary;
class QIcon;
class CClipartView;

// The docking pane of a tool window (the pane whose id is the window's control id) in the main
// window's pane manager; null when there is none.
ui::DockingPane* GetWindowDockingPane(const ui::Window* toolWindow);
// Sets the icon of the tool window's pane, kept in the pane images under the window's id.
void SetWindowPaneIcon(const ui::Window* toolWindow, const QIcon& icon);
// The tool window with this control id, or null.
CClipartView* FindToolWindowById(unsigned id);
// A library window of its own: the main frame makes the view and its docking pane (docked with
// `dockWith`, or floating at the point); null when there is no main frame or it failed.
CClipartView* OpenLibraryWindow(CZRLibrary* library, ui::DockingPane* dockWith, const QPoint* at);
using LibraryWindowOpener = std::function<CClipartView*(CZRLibrary*, ui::DockingPane*, const QPoint*)>;
void SetLibraryWindowOpener(LibraryWindowOpener opener);
// The first add-on window of this name (compared exactly) and window kind, or null.
CClipartView* FindToolWindow(const QString& name, int kind);

class CClipartView : public ui::Window, public IZRDockingPaneChild {
public:
    enum Mode { ModeLibrary = 0, ModePdmFolder = 1, ModeApplication = 2 };
    enum SavedState { StateNone = -1, StateClosed = 0, StateShown = 1, StateAutoHidden = 2 };

    explicit CClipartView(CZRLibrary* library);
    explicit CClipartView(const QString& folderPath);
    CClipartView(int pdmKind, const void* pdmFolderId, int pdmFlags);
    CClipartView(const QString& appKey, int windowId, const QString& title, const QRect* rect,
                 bool attachBeside);
    ~CClipartView() override;

    // The list of tool windows, oldest first.
    static CClipartView* Head() { return s_head; }
    static CClipartView* Tail() { return s_tail; }
    CClipartView* Next() const { return m_next; }
    CClipartView* Prev() const { return m_prev; }

    bool IsClipartPane() const override { return true; }
    bool IsApplicationPane() const override { return m_mode == ModeApplication; }
    void DoPropExchange(ui::PropExchange* exchange, ui::DockingPane* pane) override;

    bool CanDestroyWithPane() const { return m_mode != ModeApplication; }
    // Adds the library to the view's choice and shows it.
    void AddLibrary(CZRLibrary* library);
    void SetSubFolder(const QString& subFolder) { m_subFolder = subFolder; }
    const QString& SubFolder() const { return m_subFolder; }
    void SetFolderPath(const QString& folder) { m_folderPath = folder; }
    // The folder listed: the library's folder and the sub-folder, or the folder of folder mode.
    QString CurrentFolder() const;
    // Lists the current folder anew.
    void Refresh();
    // Opens, inserts or enters the item by the action (0 insert, 1 open, 2 insert the second way).
    bool RunItem(const ClipartItem* item, CZRLibrary* library, int action);
    // A row of the list changed its selection or focus.
    void OnListItemChanged(int row);
    // The title the pane shows: the library name, "<library>" and the sub-folder, the folder
    // path, or the stored title.
    QString PaneTitle() const;
    // Sets the pane's title and tab caption (null: the view's own pane); returns the pane.
    ui::DockingPane* UpdatePaneTitle(ui::DockingPane* pane = nullptr) const;
    // A PDM folder view lets go of its hosted control; its pane then shows message 3393.
    void CloseCartulaFolder();
    // The view's content, made when its pane first shows; false for an add-on window whose
    // add-on made none.
    bool CreateContent(ui::DockingPane* pane);
    void DestroyContent();
    // The pane's icon: the hosted window's, the folder's, else the tool-window icon.
    void UpdatePaneIcon();
    // An add-on window's content comes from its add-on; true when the view hosts one.
    bool CreateApplicationWindow(ui::DockingPane* pane);
    // A PDM folder view's content; false for the other modes.
    bool CreateCartulaControl(ui::DockingPane* pane);
    void SetHostedWindow(ui::Window* window) { m_hosted = window; }
    bool HasContent() const { return m_hasContent; }
    void SetTitle(const QString& title) { m_title = title; }
    // When the library goes, the view keeps its folder instead.
    void DetachLibrary(const CZRLibrary* library);

    int Mode() const { return m_mode; }
    const QString& Name() const { return m_name; }
    const QString& Title() const { return m_title; }
    int WindowKind() const { return m_windowKind; }
    bool IsApplicationWindow() const { return m_applicationWindow; }
    const QRect& FloatingRect() const { return m_floatingRect; }
    bool DockNext() const { return m_dockNext; }
    int SavedPaneState() const { return m_savedState; }
    void SetSavedPaneState(int state) { m_savedState = state; }
    const QString& FolderPath() const { return m_folderPath; }
    CZRLibrary* Library() const { return m_library; }

    int defaultAction = 1; // what a double-click does: 0 insert, 1 open, 2 insert the second way
    int style = 1;         // of the thumbnail list, 0..5
    std::unique_ptr<CCAListCtrl> listCtrl;
    ClipartImageList imageList;
    bool showExtensions = false;
    bool showFolders = false;
    unsigned char notFilling = 1; // 0 while a folder is listed: selection changes are not told then

private:
    void Link();
    bool CreateThumbnailList(ui::DockingPane* pane);

    static CClipartView* s_head;
    static CClipartView* s_tail;
    CClipartView* m_next = nullptr;
    CClipartView* m_prev = nullptr;

    int m_mode = ModeLibrary;
    QString m_name;
    QString m_title;
    int m_windowKind = 0;
    bool m_applicationWindow = false;
    QRect m_floatingRect;
    bool m_dockNext = false;
    int m_savedState = StateNone;
    bool m_shown = false;
    CZRLibrary* m_library = nullptr;
    std::vector<CZRLibrary*> m_libraries; // the view's choice of libraries
    QString m_folderPath;
    QString m_subFolder;
    bool m_hasContent = false;
    ui::Window* m_hosted = nullptr; // the add-on's or PDM product's window, not owned
};
