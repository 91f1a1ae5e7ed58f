#pragma once
// The variables pane (docking pane 1017): hosts the variable editor module's window, keeps it
// sized to the pane and hands it the active drawing.

#include "frame/docking_pane_child.h"
#include "frame/tool_panes.h"
#include "platform/ui/window.h"

#include <memory>

class CVek32Doc;

class CVariablesWnd : public ui::Window, public IZRDockingPaneChild, public IZRDocumentPane {
public:
    CVariablesWnd();
    ~CVariablesWnd() override;

    void SetDocument(CVek32Doc* document);
    ui::Window* EditorWindow() const { return m_editor.get(); }

    void OnActiveDocumentChanged(CVek32Doc*, CVek32Doc* current) override { SetDocument(current); }
    void DoPropExchange(ui::PropExchange*, ui::DockingPane*) override {}
    bool OnWndMsg(const ui::Message& m, ui::LResult& result) override;

private:
    // The pane's window is made without a creation message: the editor comes with its first
    // showing or sizing.
    void CreateEditor();
    void FitEditor();

    std::unique_ptr<ui::Window> m_editor;
};
