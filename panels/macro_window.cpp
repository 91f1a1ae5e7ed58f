/*
 * Hosts a window made by the macro manager inside this pane. Show and size messages lead to the
 * attach step, which asks the manager for the window, tells it the active document and stretches
 * the window over the pane. A document switch is passed on to the manager and renews the icon
 * callback, which is tied to the document now active.
 */
#include "panels/macro_window.h"

#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/kernel_ui_calls.h"
#include "kernel_api/macro_manager.h"
#include "platform/ui/messages.h"

#include <QWidget>

CMacroWndImageCallback::CMacroWndImageCallback(CVek32Doc* document)
    : CZRDocumentImageCallback(document->GetImageManager()), m_document(document) {}

void CMacroWndImageCallback::OnIconChanged() {
    if (IMacroManager* macros = MacroManagerInstance())
        macros->SetDocumentIcon(m_document, m_document->GetImageManager().LoadIcon(16));
}

CMacroWnd::CMacroWnd() = default;

void CMacroWnd::CreateMacroWindow() {
    if (!m_macroWindow && widget() && widget()->isVisible() && !widget()->rect().isEmpty())
        AttachMacroWindow();
}

void CMacroWnd::AttachMacroWindow() {
    if (m_macroWindow)
        return;
    if (IMacroManager* macros = MacroManagerInstance()) {
        m_macroWindow = macros->CreateMacroWindow(handle(), 0);
        macros->OnActiveDocumentChanged(ZRGetActiveDoc(), nullptr);
    }
    FitMacroWindow();
}

void CMacroWnd::FitMacroWindow() {
    ui::Window* window = ui::Window::fromHandle(m_macroWindow);
    if (window && window->widget() && widget()) {
        window->widget()->setGeometry(widget()->rect());
        window->widget()->update();
    }
}

void CMacroWnd::OnActiveDocumentChanged(CVek32Doc* previous, CVek32Doc* current) {
    if (IMacroManager* macros = MacroManagerInstance())
        macros->OnActiveDocumentChanged(current, previous);
    // The old callback goes before the new one is made, so the two are not alive at once; without
    // a current document none is left.
    m_imageCallback.reset();
    if (current)
        m_imageCallback = std::make_unique<CMacroWndImageCallback>(current);
}

bool CMacroWnd::OnWndMsg(const ui::Message& m, ui::LResult& result) {
    switch (m.id) {
    case ui::msg::ShowWindow:
        if (m.wParam)
            CreateMacroWindow();
        return false;
    case ui::msg::Size:
        // A pane shown while still empty is refused by CreateMacroWindow, so a later resize tries
        // again before fitting.
        CreateMacroWindow();
        FitMacroWindow();
        return false;
    default:
        return ui::Window::OnWndMsg(m, result);
    }
}
