#pragma once

// What the kernel knows of one of its modules. The accessors of GlobalContainer always give an
// object; a module that is not loaded answers "absent".
class ZRKernelModule {
public:
    virtual ~ZRKernelModule() = default;
    virtual bool IsPresent() const = 0; // operation 0
    virtual int Kind() const = 0;       // operation 1: of the 3D module, 1 or 2
    // The module's own command (the annotation module's dialog); its result, 0 when it has none.
    virtual int RunCommand() const { return 0; } // 15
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

// The places in the session where loaded modules announce themselves.
enum class ZRModuleSlot { Edit, LT, Annotate, VariableEditor, ThreeD };
