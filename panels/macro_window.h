#pragma once
// The macro pane (docking pane 1010): hosts the macro manager's window, attached once, kept to
// the pane's size, and tells the manager about the active document.

#include "frame/tool_panes.h"
#include "kernel_api/documents/document_icon.h"
#include "platform/ui/window.h"

#include <memory>

// Passes a document's new icon on to the macro manager.
class CMacroWndImageCallback : public CZRDocumentImageCallback {
public:
    explicit CMacroWndImageCallback(CVek32Doc* document);
    void OnIconChanged() override;
    CVek32Doc* Document() const { return m_document; }

private:
    CVek32Doc* m_document;
};

class CMacroWnd : public ui::Window, public IZRDocumentPane {
public:
    CMacroWnd();
    // Attaches the manager's window when none is there yet, the pane shows and is not empty.
    void CreateMacroWindow();
    void OnActiveDocumentChanged(CVek32Doc* previous, CVek32Doc* current) override;
    ui::WindowHandle MacroWindow() const { return m_macroWindow; }
    // The callback on the active document's icon; null without an active document.
    const CMacroWndImageCallback* ImageCallback() const { return m_imageCallback.get(); }

    bool OnWndMsg(const ui::Message& m, ui::LResult& result) override;

private:
    void AttachMacroWindow();
    void FitMacroWindow();

    ui::WindowHandle m_macroWindow = 0;
    std::unique_ptr<CMacroWndImageCallback> m_imageCallback;
};
