#include "library/clipart_view.h"

#include "kernel_api/documents/zr_session_state.h"
#include "platform/ui/prop_exchange.h"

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
    if (!library || m_library != library)
        return;
    m_folderPath = library->GetFolder();
    m_library = nullptr;
}
