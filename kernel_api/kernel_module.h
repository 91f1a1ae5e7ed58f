#pragma once

#include <QString>

// What the kernel knows of one of its modules. The accessors of GlobalContainer always give an
// object; a module that is not loaded answers "absent".
class ZRKernelModule {
public:
    virtual ~ZRKernelModule() = default;
    virtual bool IsPresent() const = 0; // operation 0
    virtual int Kind() const = 0;       // operation 1: of the 3D module, 1 or 2
    // The module's own command (the annotation module's dialog); its result, 0 when it has none.
    virtual int RunCommand() const { return 0; } // 15
    // The module's settings under a registry section of the main frame's profile (the 3D
    // module's operations 67 and 68, the annotation module's 25 and 26).
    virtual void LoadProfile(const QString& /*section*/) const {}
    virtual void SaveProfile(const QString& /*section*/) const {}
};

class CVek32Doc;
namespace ui {
class Window;
}

// The edit module's operations that the frame calls, by slot. The edit module registers an
// object of this kind in its slot.
class EditModuleProxy : public ZRKernelModule {
public:
    // The window of the edit-module pane, owned by whoever asked for it; null: none.
    virtual ui::Window* CreatePaneWnd() const { return nullptr; } // 6
    // The pane's window follows the active document.
    virtual void OnActiveDocumentChanged(ui::Window*, CVek32Doc* previous, CVek32Doc* current) const {} // 7
};

// The variable editor module's operations that the variables pane calls. The module registers an
// object of this kind in its slot.
class VariableEditorProxy : public ZRKernelModule {
public:
    // The editor window, a child of parent over rect (client co-ordinates); owned by the caller.
    virtual ui::Window* CreateEditorWindow(unsigned style, int x, int y, int width, int height,
                                           ui::Window* parent) const = 0; // 6
    // The editor shows the variables of this document (null: none).
    virtual void SetDocument(ui::Window* editor, CVek32Doc* document) const = 0; // 7
    // The document's drawing changed: an edit, an undo or a redo.
    virtual void OnDrawingChanged(CVek32Doc* document) const = 0;
    // The document goes away: editors showing it let go of it.
    virtual void OnDocumentClosed(CVek32Doc* document) const = 0;
};

// The places in the session where loaded modules announce themselves.
enum class ZRModuleSlot { Edit, LT, Annotate, VariableEditor, ThreeD };
