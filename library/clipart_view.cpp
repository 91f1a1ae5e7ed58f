#include "library/clipart_view.h"
#include "kernel_api/workspace/ws_model.h"

#include "kernel_api/documents/zr_session_state.h"
#include "kernel_api/messages.h"
#include "kernel_api/path_names.h"
#include "library/fragment_path.h"
#include "library/library_ids.h"
#include "platform/ui/docking.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/prop_exchange.h"
#include "platform/ui/registered_messages.h"
#include "platform/ui/resource_icons.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

CClipartView* CClipartView::s_head = nullptr;
CClipartView* CClipartView::s_tail = nullptr;

CClipartView::CClipartView(CZRLibrary* library) : m_mode(ModeLibrary), m_library(library) {
    Link();
}

CClipartView::CClipartView(const QString& folderPath) : m_mode(ModeLibrary), m_folderPath(folderPath) {
    Link();
}

CClipartView::CClipartView(int, const void*, int) : m_mode(ModePdmFolder) {
    Link();
}

CClipartView::CClipartView(const QString& appKey, int windowId, const QString& title, const QRect* rect,
                           bool attachBeside)
    : m_mode(ModeApplication), m_name(appKey), m_title(title), m_windowKind(windowId),
      m_applicationWindow(true), m_floatingRect(rect ? *rect : QRect()), m_dockNext(attachBeside) {
    Link();
}

CClipartView::~CClipartView() {
    (m_prev ? m_prev->m_next : s_head) = m_next;
    (m_next ? m_next->m_prev : s_tail) = m_prev;
}

void CClipartView::Link() {
    m_prev = s_tail;
    (s_tail ? s_tail->m_next : s_head) = this;
    s_tail = this;
}

void CClipartView::DoPropExchange(ui::PropExchange* exchange, ui::DockingPane*) {
    if (!exchange)
        return;
    exchange->exchange(QStringLiteral("ClipartView_AppKey"), m_name, QString());
    exchange->exchange(QStringLiteral("ClipartView_WindowID"), m_windowKind, 0);
    exchange->exchange(QStringLiteral("ClipartView_Mode"), m_mode, ModeLibrary);
    exchange->exchange(QStringLiteral("ClipartView_Title"), m_title, QString());
    exchange->exchange(QStringLiteral("ClipartView_Folder"), m_folderPath, QString());
}

void CClipartView::DetachLibrary(const CZRLibrary* library) {
    std::erase(m_libraries, library);
    if (!library || m_library != library)
        return;
    m_folderPath = library->GetFolder();
    m_library = nullptr;
}

void CClipartView::AddLibrary(CZRLibrary* library) {
    if (!library)
        return;
    if (std::find(m_libraries.begin(), m_libraries.end(), library) == m_libraries.end())
        m_libraries.push_back(library);
    m_library = library;
    m_subFolder.clear();
    UpdatePaneTitle();
}

QString CClipartView::PaneTitle() const {
    if (m_mode == ModeLibrary && m_library)
        return m_subFolder.isEmpty()
                   ? m_library->GetName()
                   : QStringLiteral("<") + m_library->GetName() + QStringLiteral(">") + m_subFolder;
    if (m_mode == ModeLibrary && !m_folderPath.isEmpty())
        return m_folderPath;
    return m_title;
}

ui::DockingPane* CClipartView::UpdatePaneTitle(ui::DockingPane* pane) const {
    if (!pane)
        pane = GetWindowDockingPane(this);
    if (!pane)
        return nullptr;
    const QString title = PaneTitle();
    pane->setTitle(title);
    pane->setTabCaption(title);
    return pane;
}

void CClipartView::CloseCartulaFolder() {
    if (m_mode != ModePdmFolder)
        return;
    m_hasContent = false;
    m_title = ZRGetMessage(libraryid::MsgPdmFolderClosed);
    UpdatePaneTitle();
}

bool CClipartView::CreateContent(ui::DockingPane* pane) {
    switch (m_mode) {
    case ModePdmFolder:
        return CreateCartulaControl(pane);
    case ModeApplication:
        return m_hasContent = CreateApplicationWindow(pane);
    default:
        return m_hasContent = CreateThumbnailList(pane);
    }
}

bool CClipartView::CreateThumbnailList(ui::DockingPane* pane) {
    if (listCtrl)
        return true;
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
    FillFolder(*this, CurrentFolder());
    UpdatePaneTitle(pane);
    return true;
}

QString CClipartView::CurrentFolder() const {
    return m_library ? m_library->GetPath(false) + m_subFolder : m_folderPath;
}

void CClipartView::Refresh() {
    if (listCtrl) {
        listCtrl->DeleteAllClipartItems();
        setRedraw(false);
        FillFolder(*this, CurrentFolder());
        setRedraw(true);
    }
    UpdatePaneTitle();
}

bool CClipartView::RunItem(const ClipartItem* item, CZRLibrary* library, int action) {
    if (!item)
        return false;
    switch (item->kind) {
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
        const qsizetype slash = text.lastIndexOf(u'/');
        text = slash >= 0 ? text.left(slash + 1) : (m_library ? QString() : text);
        if (length == 0 || text.size() >= length)
            return true;
        (m_library ? m_subFolder : m_folderPath) = text;
        Refresh();
        return true;
    }
    case ClipartItem::Drawing:
    case ClipartItem::Picture: {
        static constexpr unsigned kByAction[] = {fragment_request::Insert, fragment_request::Open,
                                                 fragment_request::InsertSecond};
        if (action < 0 || action > 2)
            return false;
        const QString path = m_library ? item->path : m_folderPath + GetPathFileName(item->path);
        CFragmentPath request;
        SetFragmentPath(path, library, m_subFolder, &request);
        if (ui::Window* main = ui::mainWindow())
            main->send(ui::registerMessage(QStringLiteral("WM_ZRCOMMAND")), kByAction[action], 0, &request);
        return true;
    }
    default:
        return false;
    }
}

void CClipartView::OnListItemChanged(int) {}

void CClipartView::DestroyContent() {
    if (m_mode == ModePdmFolder)
        CloseCartulaFolder();
    if (m_mode == ModeApplication && m_hosted) {
        m_hosted->destroyWindow();
        m_hosted = nullptr;
    }
    m_hasContent = false;
}

void CClipartView::UpdatePaneIcon() {
    QIcon icon;
    if (m_mode == ModeApplication && m_hosted && m_hosted->widget())
        icon = m_hosted->widget()->windowIcon();
    else if (m_mode == ModeLibrary && !m_folderPath.isEmpty() && QFileInfo(m_folderPath).isDir())
        icon = QFileIconProvider().icon(QFileInfo(m_folderPath));
    if (icon.isNull())
        icon = LoadResourceIcon(libraryid::ToolWindowIcon);
    SetWindowPaneIcon(this, icon);
}

bool CClipartView::CreateApplicationWindow(ui::DockingPane* pane) {
    if (m_hosted)
        return true;
    // The add-on of the application key makes the window; with no add-on loaded there is none.
    UpdatePaneTitle(pane);
    return false;
}

bool CClipartView::CreateCartulaControl(ui::DockingPane* pane) {
    if (m_mode != ModePdmFolder)
        return false;
    m_hasContent = true;
    UpdatePaneTitle(pane);
    return true;
}

ui::DockingPane* GetWindowDockingPane(const ui::Window* toolWindow) {
    auto* frame = dynamic_cast<ui::FrameWindow*>(ui::mainWindow());
    ui::DockingPaneManager* panes = frame ? frame->dockingPanes() : nullptr;
    return panes && toolWindow ? panes->findPane(toolWindow->controlId()) : nullptr;
}

void SetWindowPaneIcon(const ui::Window* toolWindow, const QIcon& icon) {
    ui::DockingPane* pane = GetWindowDockingPane(toolWindow);
    if (!pane)
        return;
    pane->manager()->images().setIcon(toolWindow->controlId(), icon);
    pane->setIcon(icon);
}

CClipartView* FindToolWindow(const QString& name, int kind) {
    for (CClipartView* v = CClipartView::Head(); v; v = v->Next())
        if (v->IsApplicationWindow() && v->Name() == name && v->WindowKind() == kind)
            return v;
    return nullptr;
}

CClipartView* FindToolWindowById(unsigned id) {
    for (CClipartView* v = CClipartView::Head(); v; v = v->Next())
        if (v->controlId() == id)
            return v;
    return nullptr;
}

namespace {
LibraryWindowOpener& Opener() {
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
