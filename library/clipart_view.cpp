/*
 * Runs the views that show a library, a plain folder, a PDM folder or an application's window
 * inside a docking pane. Each constructor resets the fields, sets what the view is to show and
 * links it into one program-wide list, which the find and broadcast functions walk. CreateContent
 * then builds the content that the mode calls for, and DestroyContent takes it down by the same
 * mode. The PDM views share one table of six message ids, which is filled when a control is made
 * and zeroed when no other view hosts one.
 */
#include "library/clipart_view.h"

#include "kernel_api/cartula_api.h"
#include "kernel_api/documents/application_manager.h"
#include "kernel_api/messages.h"
#include "kernel_api/path_names.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/cartula_frame.h"
#include "library/fragment_path.h"
#include "library/library_ids.h"
#include "platform/ui/docking.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/registered_messages.h"
#include "platform/ui/resource_icons.h"
#include "platform/ui/sunken_background.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QVBoxLayout>
#include <QWidget>

#include <array>

// The ends of the list of all views, oldest first. Link appends and the destructor takes out, so a
// view can be found from its construction until its end.
CClipartView* CClipartView::s_head = nullptr;
CClipartView* CClipartView::s_tail = nullptr;

QString CZRLibOrFolder::DisplayText() const {
    return library ? library->GetName() : folderPath;
}

// A null library leaves the view without entries, and CurrentFolder then falls back to the empty
// folder path.
CClipartView::CClipartView(CZRLibrary* library) {
    Reset();
    m_library = library;
    if (library) {
        library->UpdateFromTessel();
        entries.push_back(std::make_unique<CZRLibOrFolder>(library));
        m_selectedEntry = 0;
    }
    Link();
}

CClipartView::CClipartView(const QString& folderPath) {
    Reset();
    m_folderPath = folderPath;
    entries.push_back(std::make_unique<CZRLibOrFolder>(folderPath));
    m_selectedEntry = 0;
    Link();
}

// A null folder pointer becomes a null id, which is later looked up like any other.
CClipartView::CClipartView(int id, const QUuid* folder, int classRoot) {
    Reset();
    mode = ModePdmFolder;
    windowId = id;
    cartulaFolder = folder ? *folder : QUuid();
    cartulaClassRoot = classRoot;
    Link();
}

CClipartView::CClipartView(const QString& key, int id, const QString& text, const QRect* rect,
                           bool attachBeside) {
    Reset();
    mode = ModeApplication;
    appKey = key;
    windowId = id;
    title = text;
    windowRect = rect ? *rect : QRect();
    floating = attachBeside;
    Link();
}

// Each neighbour is joined to the other; where there is none, the head or tail is moved instead.
// For the last remaining view both neighbours are null, so both ends become null.
CClipartView::~CClipartView() {
    (m_prev ? m_prev->m_next : s_head) = m_next;
    (m_next ? m_next->m_prev : s_tail) = m_prev;
}

void CClipartView::Link() {
    m_prev = s_tail;
    (s_tail ? s_tail->m_next : s_head) = this;
    // Moved last, because both lines above need the old tail: when it is null the list was empty
    // and this view becomes the head too.
    s_tail = this;
    BuildMessageMap();
}

// Meant for a view under construction: it forgets hostedWindow without destroying it, and leaves
// the list control, the entries and m_hasContent alone.
void CClipartView::Reset() {
    comboRowHeight = 25;
    m_library = nullptr;
    showExtensions = false;
    showFolders = false;
    mode = ModeLibrary;
    hostedWindow = nullptr;
    windowId = 0;
    style = 1;
    defaultAction = 1;
    cartulaFolder = QUuid();
    cartulaClassRoot = 0;
    m_folderPath.clear();
    title.clear();
    appKey.clear();
    wasVisible = StateNone;
    wantVisible = StateShown;
    windowRect = QRect();
    floating = false;
    notFilling = 1;
    managedWindow = 0;
}

// In a sub-folder the library's name stands in angle brackets before it: library "Bolts" with
// sub-folder "M8/" gives "<Bolts>M8/".
QString CClipartView::PaneTitle() const {
    if (mode == ModeLibrary && m_library)
        return m_subFolder.isEmpty()
                   ? m_library->GetName()
                   : QStringLiteral("<") + m_library->GetName() + QStringLiteral(">") + m_subFolder;
    // A folder view without a folder keeps the title it was given (a saved library now gone).
    if (mode == ModeLibrary && !m_folderPath.isEmpty())
        return m_folderPath;
    return title;
}

// Brings title up to date even when no pane is found; null then tells the caller that nothing was
// shown. Other modes keep the title their content set.
ui::DockingPane* CClipartView::UpdatePaneTitle(ui::DockingPane* pane) {
    if (mode == ModeLibrary)
        title = PaneTitle();
    if (!pane)
        pane = GetWindowDockingPane(this);
    if (!pane)
        return nullptr;
    pane->setTitle(title);
    pane->setTabCaption(title);
    return pane;
}

bool CClipartView::CreateContent(ui::DockingPane* pane) {
    // Shown where no content covers the view: a pane left empty.
    ui::setSunkenBackground(widget());
    switch (mode) {
    case ModePdmFolder:
        // The result is stored and returned in one step, so after a failure m_hasContent stays
        // false.
        return m_hasContent = CreateCartulaControl(pane);
    case ModeApplication:
        return m_hasContent = CreateApplicationWindow(pane);
    default:
        // A second call on a view with content builds nothing and only renews title and icon.
        if (!m_hasContent) {
            if (!CreateThumbnailList(pane))
                return false;
            CreateEntryCombo();
            LayoutControls();
        }
        m_hasContent = true;
        UpdatePaneTitle(pane);
        UpdatePaneIcon();
        return true;
    }
}

bool CClipartView::CreateThumbnailList(ui::DockingPane* pane) {
    if (listCtrl)
        return true;
    // The images come before the list control. If either step fails, listCtrl is null again, so a
    // later call starts from the beginning instead of returning early.
    if (!BuildImageList(*this, style))
        return false;
    listCtrl = std::make_unique<CCAListCtrl>();
    if (!listCtrl->Create(*this)) {
        listCtrl.reset();
        return false;
    }
    if (QWidget* area = widget()) {
        auto* layout = new QVBoxLayout(area);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(listCtrl->widget());
    }
    RegisterListStyleCommands(*this);
    // Each of the control's item views has its own viewport, and a drop lands on the viewport, so
    // all of them are registered.
    listCtrl->forEachView([this](QAbstractItemView& view) { RegisterDropTarget(*this, view.viewport()); });
    FillFolder(*this, CurrentFolder());
    UpdatePaneTitle(pane);
    return true;
}

// The parts are simply joined, so m_subFolder must be empty or end in a slash, as RunItem keeps
// it.
QString CClipartView::CurrentFolder() const {
    return m_library ? m_library->GetPath(false) + m_subFolder : m_folderPath;
}

void CClipartView::Refresh() {
    if (listCtrl) {
        listCtrl->DeleteAllClipartItems();
        // Painting is held back while the folder is read, so the list doesn't show each row as it
        // is added.
        setRedraw(false);
        FillFolder(*this, CurrentFolder());
        setRedraw(true);
    }
    // Also done without a list, because the folder in the title may have changed.
    UpdatePaneTitle();
}

// Returns true when the item was dealt with, even if there was nothing to change. Moving between
// folders changes the path first and then calls Refresh, which deletes the list's items, so item
// must not be used after that.
bool CClipartView::RunItem(const ClipartItem* item, CZRLibrary* library, int action) {
    if (!item)
        return false;
    switch (item->kind) {
    // A library view extends only its sub-folder, which stays relative to the library; a folder
    // view rewrites its whole path.
    case ClipartItem::SubFolder:
        if (m_library)
            m_subFolder += item->path + u'/';
        else
            m_folderPath = CurrentFolder() + item->path + u'/';
        Refresh();
        return true;
    case ClipartItem::Up: {
        QString text = m_library ? m_subFolder : CurrentFolder();
        const qsizetype length = text.size();
        if (text.endsWith(u'/'))
            text.chop(1);
        // Cuts back to the slash before the last name: "a/b/" loses its end slash, the slash at 1
        // is found and "a/" remains. In a library "a/" has no further slash and becomes empty, the
        // library's own folder.
        const qsizetype slash = text.lastIndexOf(u'/');
        text = slash >= 0 ? text.left(slash + 1) : (m_library ? QString() : text);
        // An empty path, or one that got no shorter, has no level above it, so the list isn't
        // filled again.
        if (length == 0 || text.size() >= length)
            return true;
        (m_library ? m_subFolder : m_folderPath) = text;
        Refresh();
        return true;
    }
    case ClipartItem::Drawing:
    case ClipartItem::Picture: {
        // The action is the index: 0 inserts, 1 opens, 2 makes the second kind of insert. The
        // range test below must match this table's length.
        static constexpr unsigned kByAction[] = {fragment_request::Insert, fragment_request::Open,
                                                 fragment_request::InsertSecond};
        if (action < 0 || action > 2)
            return false;
        const QString path = m_library ? item->path : m_folderPath + GetPathFileName(item->path);
        CFragmentPath request;
        SetFragmentPath(path, library, m_subFolder, &request);
        // The request lives on this stack frame and is passed by address, so the receiver must
        // finish with it or copy it before send returns.
        if (ui::Window* main = ui::mainWindow())
            main->send(ui::registerMessage(QStringLiteral("WM_ZRCOMMAND")), kByAction[action], 0, &request);
        return true;
    }
    default:
        return false;
    }
}

void CClipartView::DestroyContent() {
    // A PDM view's window belongs to the product's control and goes with it, while an
    // application's window is destroyed here directly.
    if (mode == ModePdmFolder)
        CloseCartulaFolder();
    if (mode == ModeApplication && hostedWindow) {
        hostedWindow->destroyWindow();
        hostedWindow = nullptr;
    }
    if (mode == ModeLibrary) {
        delete entryCombo;
        listCtrl.reset();
    }
    m_hasContent = false;
}

void CClipartView::UpdatePaneIcon() {
    QIcon icon;
    if (mode == ModeApplication) {
        // Only the hosted window's own icon; without one the pane keeps what it has.
        if (!hostedWindow || !hostedWindow->widget() || hostedWindow->widget()->windowIcon().isNull())
            return;
        SetWindowPaneIcon(this, hostedWindow->widget()->windowIcon());
        return;
    }
    if (mode == ModePdmFolder) {
        try {
            const QString file = ZRCartulaAPI::Instance().GetObjectIcon(cartulaClassRoot);
            // An empty file name leaves the icon null, and so does a fault; both end at the
            // resource icon below.
            if (!file.isEmpty())
                icon = QIcon(QIcon(file).pixmap(16, 16));
        } catch (const ZRPDMExceptionProxy& fault) {
            fault.ReportError(0, 0);
        }
    }
    if (mode == ModeLibrary) {
        const QString folder = m_library ? m_library->GetPath(false) + m_subFolder : m_folderPath;
        // A relative path would be tested against the program's working directory, so only an
        // absolute one may give a folder icon.
        if (!folder.isEmpty() && QFileInfo(folder).isAbsolute() && QFileInfo(folder).isDir())
            icon = QFileIconProvider().icon(QFileInfo(folder));
    }
    if (icon.isNull())
        icon = LoadResourceIcon(libraryid::ToolWindowIcon);
    SetWindowPaneIcon(this, icon);
}

namespace {
// Puts the hosted window over the view's whole client area.
void HostInView(ui::Window& view, ui::Window& hosted) {
    QWidget* area = view.widget();
    QWidget* inner = hosted.widget();
    if (!area || !inner)
        return;
    // A widget can have only one layout, so an existing one is used again; adding a second would
    // have no effect.
    auto* layout = qobject_cast<QVBoxLayout*>(area->layout());
    if (!layout) {
        layout = new QVBoxLayout(area);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    inner->setParent(area);
    layout->addWidget(inner);
    // Qt hides a widget when its parent is set, so it has to be shown again.
    inner->show();
}
} // namespace

// Asks the registered application for its window first, and the add-on proxy only when the key is
// unknown. On failure the title from the constructor stays and the pane is left empty.
bool CClipartView::CreateApplicationWindow(ui::DockingPane* pane) {
    if (hostedWindow)
        return true;
    ui::Window* made = nullptr;
    if (CZRApplication* application = CZRApplicationManager::Instance().GetApplication(appKey)) {
        made = application->CreateFloatingWindow(windowId, this);
    } else {
        made = ApplicationManager::Proxy()->CreateFloatingWindow(appKey, windowId, this);
        // Remembers that the proxy made the window, because PreTranslateMessage offers input to
        // the proxy only for such windows.
        managedWindow = made ? 1 : 0;
    }
    if (made) {
        hostedWindow = made;
        // An empty window text keeps the title given before; a long one is cut to 254 characters.
        if (!made->text().isEmpty())
            title = made->text().left(254);
        if (made->widget() && !made->widget()->windowIcon().isNull())
            SetWindowPaneIcon(this, made->widget()->windowIcon());
        HostInView(*this, *made);
    }
    UpdatePaneTitle(pane);
    return hostedWindow != nullptr;
}

namespace {
// The ids of the PDM product's six messages to a clip-art view: program-wide, 0 until fetched
// (0 then matches nothing).
std::array<unsigned, 6>& CartulaMessageIds() {
    static std::array<unsigned, 6> ids{};
    return ids;
}
} // namespace

bool CClipartView::CreateCartulaControl(ui::DockingPane* pane) {
    if (mode != ModePdmFolder)
        return false;
    ZRCartulaAPI& api = ZRCartulaAPI::Instance();
    try {
        std::array<unsigned, 6>& ids = CartulaMessageIds();
        // Only ids that are still 0 are fetched, so a further view leaves the shared ones alone.
        // This comes before the test for a hosted window, so that calling again on a filled view
        // can restore zeroed ids.
        for (int i = 0; i < int(ids.size()); ++i)
            if (ids[std::size_t(i)] == 0)
                ids[std::size_t(i)] = api.GetMessageId(i);
        if (hostedWindow)
            return true;
        // The folder's document, whose content the product's control shows.
        const CartulaHandle folder = api.FindHandleByGuid(cartulaFolder, 0);
        m_control = api.CreateControl(2, cartulaClassRoot, folder, widget() ? widget()->rect() : QRect(),
                                      this, windowId);
        hostedWindow = m_control ? m_control->GetWindow() : nullptr;
        QString name;
        // The title is the closed-folder text without a window, else the folder's display name,
        // else the window's own text, and the closed-folder text again if that is empty too.
        if (!hostedWindow)
            title = ZRGetMessage(libraryid::MsgPdmFolderClosed);
        else if (api.GetDisplayName(folder, name) && !name.isEmpty())
            title = name;
        else
            title = hostedWindow->text().isEmpty() ? ZRGetMessage(libraryid::MsgPdmFolderClosed)
                                                   : hostedWindow->text().left(254);
    } catch (const ZRPDMExceptionProxy& fault) {
        fault.ReportError(0, 0);
        // The window came from the control, so both are dropped together and no pointer to a
        // half-made control's window remains.
        m_control.setNull();
        hostedWindow = nullptr;
        title = ZRGetMessage(libraryid::MsgPdmFolderClosed);
    }
    if (hostedWindow)
        HostInView(*this, *hostedWindow);
    UpdatePaneIcon();
    UpdatePaneTitle(pane);
    return hostedWindow != nullptr;
}

void CClipartView::CloseCartulaFolder() {
    if (mode != ModePdmFolder)
        return;
    // Destroy may throw. The fault is reported and the fields below are cleared all the same, so
    // the view doesn't keep a window whose control has gone.
    try {
        if (m_control)
            m_control->Destroy();
    } catch (const ZRPDMExceptionProxy& fault) {
        fault.ReportError(0, 0);
    }
    m_control.setNull();
    hostedWindow = nullptr;
    m_hasContent = false;
    title = ZRGetMessage(libraryid::MsgPdmFolderClosed);
    UpdatePaneTitle();
    // The ids are fetched again by the next PDM folder view; the others keep hearing theirs.
    bool othersHost = false;
    // With two hosting views, closing the first keeps the ids because the second still needs them;
    // closing the second zeroes them. A PDM view without a window doesn't count.
    for (const CClipartView* v = Head(); v; v = v->Next())
        othersHost = othersHost || (v != this && v->mode == ModePdmFolder && v->hostedWindow);
    if (!othersHost)
        CartulaMessageIds().fill(0);
}

bool CClipartView::OnCartulaMessage(const ui::Message& m, ui::LResult& result) {
    return cartula_message::Dispatch(CartulaMessageIds(), m, GetWindowDockingPane(this), result);
}

bool CClipartView::PreTranslateMessage(const ui::Message& m) {
    // A managed add-on sees its window's input first.
    if (managedWindow && hostedWindow && hostedWindow->isWindow() &&
        ApplicationManager::Proxy()->PreTranslateMessage(m, appKey, windowId))
        return true;
    return ui::Window::PreTranslateMessage(m);
}

// Pane and window are matched by id: the pane must carry the window's control id, and an id of 0
// means no pane. Null also comes back when the main window is not a docking frame.
ui::DockingPane* GetWindowDockingPane(const ui::Window* toolWindow) {
    auto* frame = dynamic_cast<ui::FrameWindow*>(ui::mainWindow());
    ui::DockingPaneManager* panes = frame ? frame->dockingPanes() : nullptr;
    return panes && toolWindow && toolWindow->controlId() ? panes->findPane(toolWindow->controlId())
                                                          : nullptr;
}

void SetWindowPaneIcon(const ui::Window* toolWindow, const QIcon& icon) {
    ui::DockingPane* pane = GetWindowDockingPane(toolWindow);
    if (!pane)
        return;
    pane->manager()->images().setIcon(toolWindow->controlId(), icon);
    pane->setIcon(icon);
}

// Both the key and the window id must match, since one application can have several windows; the
// oldest match wins.
CClipartView* FindToolWindow(const QString& name, int kind) {
    for (CClipartView* v = CClipartView::Head(); v; v = v->Next())
        if (v->IsApplicationWindow() && v->appKey == name && v->windowId == kind)
            return v;
    return nullptr;
}

CClipartView* FindToolWindowById(unsigned id) {
    for (CClipartView* v = CClipartView::Head(); v; v = v->Next())
        if (v->controlId() == id)
            return v;
    return nullptr;
}

ui::LResult BroadcastToToolWindows(unsigned message, ui::WParam wParam, ui::LParam lParam, std::any payload) {
    // The pointers are collected first, because a handler that destroys its view would break a
    // walk by Next. Views made during the broadcast don't get the message.
    std::vector<CClipartView*> views;
    for (CClipartView* v = CClipartView::Head(); v; v = v->Next())
        views.push_back(v);
    // A window may go while it handles the message: each is looked up again before it is sent to.
    for (CClipartView* view : views) {
        bool alive = false;
        for (CClipartView* v = CClipartView::Head(); v && !alive; v = v->Next())
            alive = v == view;
        if (alive)
            view->send(message, wParam, lParam, payload);
    }
    // The views' own answers are dropped.
    return 0;
}

namespace {
LibraryWindowOpener& Opener() {
    // Empty until SetLibraryWindowOpener is called; until then OpenLibraryWindow returns null, as
    // it does for a null library.
    static LibraryWindowOpener opener;
    return opener;
}
} // namespace

void SetLibraryWindowOpener(LibraryWindowOpener opener) {
    Opener() = std::move(opener);
}

CClipartView* OpenLibraryWindow(CZRLibrary* library, ui::DockingPane* dockWith, const QPoint* at) {
    return library && Opener() ? Opener()(library, dockWith, at) : nullptr;
}
