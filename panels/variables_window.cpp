/*
 * Hosts the variable editor's window inside the pane. The window is created by the first size or
 * show message and refitted on each later one, and documents are passed on to it through the
 * editor module.
 */
#include "panels/variables_window.h"

#include "kernel_api/global_container.h"
#include "kernel_api/kernel_module.h"
#include "platform/ui/messages.h"

#include <QWidget>

namespace {

constexpr unsigned kChildVisible = 0x50000000;

// Null when no module is registered or it has another type, so callers check the result.
const VariableEditorProxy* Editor() {
    return dynamic_cast<const VariableEditorProxy*>(GlobalContainer::Instance().VariableEditorModule());
}

} // namespace

CVariablesWnd::CVariablesWnd() = default;

CVariablesWnd::~CVariablesWnd() = default;

void CVariablesWnd::SetDocument(CVek32Doc* document) {
    const VariableEditorProxy* editor = Editor();
    if (widget() && m_editor && editor)
        editor->SetDocument(m_editor.get(), document);
}

void CVariablesWnd::CreateEditor() {
    const VariableEditorProxy* editor = Editor();
    // Makes repeated calls harmless: size and show messages keep arriving after the editor exists.
    if (m_editor || !widget() || !editor)
        return;
    const QRect client = widget()->rect();
    m_editor.reset(editor->CreateEditorWindow(kChildVisible, client.x(), client.y(), client.width(),
                                              client.height(), this));
}

void CVariablesWnd::FitEditor() {
    if (m_editor && m_editor->widget() && widget()) {
        m_editor->widget()->setGeometry(widget()->rect());
        m_editor->widget()->update();
    }
}

bool CVariablesWnd::OnWndMsg(const ui::Message& m, ui::LResult& result) {
    switch (m.id) {
    case ui::msg::Size:
    case ui::msg::ShowWindow:
        CreateEditor();
        FitEditor();
        return false;
    default:
        return ui::Window::OnWndMsg(m, result);
    }
}
