#pragma once
// The library browser's tool windows: each is a pane of the main frame and stands in a
// process-wide list of tool windows.

#include "frame/docking_pane_child.h"
#include "kernel_api/cartula_api.h"
#include "library/ca_list_ctrl.h"
#include "platform/ui/drag_drop.h"
#include "platform/ui/window.h"

#include <QComboBox>
#include <QPointer>
#include <QRect>
#include <QUuid>

#include <any>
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
// Sends the message to every tool window, oldest first; 0.
ui::LResult BroadcastToToolWindows(unsigned message, ui::WParam wParam, ui::LParam lParam,
                                   std::any payload = {});

// An entry of a view's drop-down list: a library, or a folder (library null).
struct CZRLibOrFolder {
    explicit CZRLibOrFolder(CZRLibrary* library) : library(library) {}
    explicit CZRLibOrFolder(QString folder) : folderPath(std::move(folder)) {}
    QString DisplayText() const;
    CZRLibrary* library = nullptr;
    QString folderPath;
};

class CClipartView : public ui::Window, public IZRDockingPaneChild, public CWSGDragDropInterface {
public:
    enum Mode { ModeLibrary = 0, ModePdmFolder = 1, ModeApplication = 2 };
    enum SavedState { StateNone = -1, StateClosed = 0, StateShown = 1, StateAutoHidden = 2 };
    enum : unsigned { EntryComboId = 1, ContextMenuId = 1560 };

    explicit CClipartView(CZRLibrary* library);
    explicit CClipartView(const QString& folderPath);
    // A PDM folder browser: the id handed to the product's control, the folder's document and its
    // class root.
    CClipartView(int windowId, const QUuid* folder, int classRoot);
    CClipartView(const QString& appKey, int windowId, const QString& title, const QRect* rect,
                 bool attachBeside);
    ~CClipartView() override;

    // The list of tool windows, oldest first.
    static CClipartView* Head() { return s_head; }
    static CClipartView* Tail() { return s_tail; }
    CClipartView* Next() const { return m_next; }
    CClipartView* Prev() const { return m_prev; }

    bool IsClipartPane() const override { return true; }
    bool IsApplicationPane() const override { return mode == ModeApplication; }
    void DoPropExchange(ui::PropExchange* exchange, ui::DockingPane* pane) override;

    bool CanDestroyWithPane() const { return mode != ModeApplication; }
    bool IsApplicationWindow() const { return mode == ModeApplication; }
    // The view's content, made when its pane first shows; false when there is none.
    bool CreateContent(ui::DockingPane* pane);
    void DestroyContent();
    // The title the pane shows: the library name, "<library>" and the sub-folder, the folder
    // path, or the stored title.
    QString PaneTitle() const;
    // Stores the title and sets it as the pane's title and tab caption (null: the view's own
    // pane); returns the pane.
    ui::DockingPane* UpdatePaneTitle(ui::DockingPane* pane = nullptr);
    // The pane's icon: the hosted window's, the PDM folder's, the folder's, else icon 4151.
    void UpdatePaneIcon();
    // An add-on window's content comes from its add-on; true when the view hosts one.
    bool CreateApplicationWindow(ui::DockingPane* pane);
    // A PDM folder view's content: the product's repository control; false for the other modes.
    bool CreateCartulaControl(ui::DockingPane* pane);
    // A PDM folder view lets go of its hosted control; its pane then shows message 3393.
    void CloseCartulaFolder();
    bool HasContent() const { return m_hasContent; }
    void SetTitle(const QString& text) { title = text; }
    const QString& GetTitle() const { return title; }
    const QString& GetAppKey() const { return appKey; }

    // Entries: a library added and shown (the sub-folder stays), a folder chosen and added, the
    // folder changed (folder mode), the selected entry removed, an entry chosen in the list.
    void AddLibrary(CZRLibrary* library);
    void OnAddFolder();
    void OnChangeFolder();
    void OnRemoveEntry();
    void OnEntryChosen(int index);
    int EntryCount() const { return int(entries.size()); }
    int SelectedEntry() const { return m_selectedEntry; }
    // The library is going: it stops being shown (the view keeps its folder) and its entries
    // become folder entries.
    void DetachLibrary(const CZRLibrary* library);
    // Notices of the library browser ("WM_WSVIEWCMD"); 1 always.
    ui::LResult OnWSViewCommand(unsigned code, const std::any& payload);
    // The drop-down list and the thumbnail list placed in the client area.
    void LayoutControls();
    // The context menu at the screen point: menu 1560's first popup and the entry commands.
    void ShowContextMenu(QPoint screenPoint);

    void SetSubFolder(const QString& folder) { m_subFolder = folder; }
    const QString& SubFolder() const { return m_subFolder; }
    void SetFolderPath(const QString& folder) { m_folderPath = folder; }
    const QString& FolderPath() const { return m_folderPath; }
    // The folder listed: the library's folder and the sub-folder, or the folder of folder mode.
    QString CurrentFolder() const;
    // Lists the current folder anew.
    void Refresh();
    // Opens, inserts or enters the item by the action (0 insert, 1 open, 2 insert the second way).
    bool RunItem(const ClipartItem* item, CZRLibrary* library, int action);
    // A row of the list changed its selection or focus: a newly selected item is told to the main
    // window (request 1214), except while a folder is listed.
    void OnListItemChanged(int row);
    // The selected item at the list's selection mark, null when none; how many are selected.
    const ClipartItem* SelectedItem() const;
    int SelectedCount() const;
    CZRLibrary* Library() const { return m_library; }

    bool OnWndMsg(const ui::Message& m, ui::LResult& result) override;
    bool PreTranslateMessage(const ui::Message& m) override;

    // The files of the list through the workspace clip object, as the edit commands, the Delete
    // key and drags between views move and copy them (library and folder mode).
    void CopyItems();
    void CutItems();
    void PasteItems();
    void DeleteItems();
    // The list began a drag of the row at the point (the list's client coordinates).
    void BeginItemDrag(int row, QPoint point);
    ui::DropEffect OnWSGDragEnter(const QMimeData& data, unsigned keyState, QPoint point) override;
    ui::DropEffect OnWSGDragOver(const QMimeData& data, unsigned keyState, QPoint point) override;
    bool OnWSGDrop(const QMimeData& data, ui::DropEffect effect, QPoint point) override;
    qint64 DragIdentity() const { return m_dragIdentity; }

    int defaultAction = 1; // what a double-click does: 0 insert, 1 open, 2 insert the second way
    int style = 1;         // of the thumbnail list, 0..5
    std::unique_ptr<CCAListCtrl> listCtrl;
    ClipartImageList imageList;
    bool showExtensions = false;
    bool showFolders = false;
    unsigned char notFilling = 1; // 0 while a folder is listed
    int mode = ModeLibrary;
    int windowId = 0; // mode 2: the add-on's window id; mode 1: the id handed to the PDM control
    QString title;
    QString appKey;
    QUuid cartulaFolder; // mode 1: the folder's document
    int cartulaClassRoot = 0;
    std::vector<std::unique_ptr<CZRLibOrFolder>> entries;
    QPointer<QComboBox> entryCombo; // owned by the view's widget
    int comboRowHeight = 25;
    unsigned char managedWindow = 0; // the hosted add-on window came from the managed manager
    // The main frame's: the add-on's or PDM product's window (not owned), the rectangle and
    // the attach-beside flag given at creation, the pane state saved with the layout and the one
    // asked for since.
    ui::Window* hostedWindow = nullptr;
    QRect windowRect;
    bool floating = false;
    int wasVisible = StateNone;
    int wantVisible = StateShown;

private:
    void Link();
    void Reset();
    void BuildMessageMap();
    bool CreateThumbnailList(ui::DockingPane* pane);
    // Runs the first selected item by the action (commands 768, 770, 771).
    void RunSelected(int action);
    // Shows the library or folder now current, listed anew.
    void ShowCurrent();
    void SelectEntry(int index);
    // The last entry of what the view shows, -1 when none.
    int CurrentEntry() const;
    void AddEntry(std::unique_ptr<CZRLibOrFolder> entry);
    void CreateEntryCombo();
    QString ChooseFolder() const;
    void ExchangeEntries(ui::PropExchange& exchange);
    // The PDM product's messages to a PDM folder view; true when one was taken.
    bool OnCartulaMessage(const ui::Message& m, ui::LResult& result);
    // The paths of the selected drawings and pictures, in the list's order.
    QStringList SelectedFilePaths() const;
    // Fills the clip object with the selected files as a copy, or a cut from this view.
    void TakeSelection(bool cut);
    void RegisterTransferCommands();

    static CClipartView* s_head;
    static CClipartView* s_tail;
    CClipartView* m_next = nullptr;
    CClipartView* m_prev = nullptr;

    CZRLibrary* m_library = nullptr;
    QString m_folderPath;
    QString m_subFolder;
    int m_selectedEntry = -1;
    int m_noticedRow = -1; // the selected row last told to the main window
    bool m_hasContent = false;
    ZRPDMHandle<ZRPDMControlProxy> m_control; // mode 1: the product's control
    const qint64 m_dragIdentity = ui::NewDragIdentity();
};
