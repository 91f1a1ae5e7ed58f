#pragma once
// The macro pane (docking pane 1010): hosts the macro manager's window, attached once, kept to
// the pane's size, and tells the manager about the active document.

#include "frame/tool_panes.h"
#include "platform/ui/window.h"

class CMacroWnd : public ui::Window, public IZRDocumentPane {
public:
    CMacroWnd();
    // Attaches the manager's window when none is there yet, the pane shows and is not empty.
    void CreateMacroWindow();
    void OnActiveDocumentChanged(CVek32Doc* previous, CVek32Doc* current) override;
    ui::WindowHandle MacroWindow() const { return m_macroWindow; }

    bool OnWndMsg(const ui::Message& m, ui::LResult& result) override;

private:
    void AttachMacroWindow();
    void FitMacroWindow();

    ui::WindowHandle m_macroWindow = 0;
};
