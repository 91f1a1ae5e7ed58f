// The tools engine hands document changes to the panes that follow the active drawing.
#include "frame/frame_tools_engine.h"
#include "frame/tool_panes.h"
#include "kernel_api/global_container.h"
#include "library/cartula_frame.h"

namespace {

// Passes document switches and closings on to the tool windows and the assembly; a window that is
// missing or does not implement IZRDocumentPane casts to null and is skipped.
IZRDocumentPane* DocumentPane(const std::unique_ptr<ui::Window>& window) {
    return dynamic_cast<IZRDocumentPane*>(window.get());
}

} // namespace

void CFrameToolsEngine::OnActiveDocumentChanged(CVek32Doc* previous, CVek32Doc* current) {
    // The list holds addresses because a unique_ptr cannot be copied into an initializer list.
    for (const auto* window : {&m_pPropWnd, &m_pMacroWnd})
        if (IZRDocumentPane* pane = DocumentPane(*window))
            pane->OnActiveDocumentChanged(previous, current);
    const ZRKernelModule* module = GlobalContainer::Instance().EditModule();
    // The edit window is notified through its module, which must be an EditModuleProxy and
    // present; a null module fails the cast.
    if (const auto* edit = dynamic_cast<const EditModuleProxy*>(module); edit && edit->IsPresent())
        edit->OnActiveDocumentChanged(m_pEditModuleWnd.get(), previous, current);
    if (IZRDocumentPane* variables = DocumentPane(m_pVariablesWnd))
        variables->OnActiveDocumentChanged(previous, current);
    if (m_pAssembly)
        m_pAssembly->OnActiveDocumentChanged(previous, current);
}

void CFrameToolsEngine::OnDocumentClosed(CVek32Doc* document) {
    // Of the windows told about a switch, only this one also hears of a closing here.
    if (IZRDocumentPane* properties = DocumentPane(m_pPropWnd))
        properties->OnDocumentClosed(document);
    if (m_pAssembly)
        m_pAssembly->OnDocumentClosed(document);
}
