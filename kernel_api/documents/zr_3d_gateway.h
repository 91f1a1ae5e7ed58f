#pragma once
// The 3D module's gateway: the operations the program calls on the 3D module, by their slot
// numbers. A 3D module that has operations of its own registers itself as the gateway.

#include "kernel_api/kernel_module.h"
#include "platform/ui/message.h"

#include <QString>

#include <vector>

class CVek32Doc;
class CZRView;
class ZRCmdMsg;
namespace ui {
class CommandUpdate;
class Window;
} // namespace ui

class ZR3DGateway : public ZRKernelModule {
public:
    bool IsPresent() const override { return true; } // 1
    int Kind() const override { return 1; }
    virtual bool CommandHook(CZRView*, ui::MsgId, ui::WParam, ui::LParam) { return false; } // 25
    virtual bool DrivesInput() const { return false; }                                      // 26
    // The resource text of a command's prompt, 0 when the module has none.
    virtual unsigned CommandPromptId(unsigned) const { return 0; }       // 33
    virtual bool UpdateCommand(unsigned, bool& handled, bool& enabled) { // 27
        handled = false;
        enabled = false;
        return false;
    }
    virtual bool MarksRunning(unsigned, ui::CommandUpdate*) const { return false; } // 34
    virtual bool AcceptsView(ui::Window*) const { return false; }                   // 47
    virtual void OnActiveWindow(ui::Window*) {}                                     // 48
    virtual void OnStartup() {}                                                     // 28
    // The module is in the middle of its own work, and the id of its running command (0: none).
    virtual bool IsBusy() const { return false; }
    virtual int CurrentCommandId() const { return 0; }
    virtual void CancelWork(CVek32Doc*) {}       // 31
    virtual void OnDocumentShown(CVek32Doc*) {}  // 32
    virtual void OnActiveDocument(CVek32Doc*) {} // 42
    // The windows of the 3D panes, owned by whoever asked for them; null: no such pane.
    virtual ui::Window* CreateFirstPaneWnd() { return nullptr; }  // 44
    virtual ui::Window* CreateSecondPaneWnd() { return nullptr; } // 45
    virtual ui::Window* CreateThirdPaneWnd() { return nullptr; }  // 46
    // A 3D pane window has its window now.
    virtual void OnPaneWndCreated(ui::Window*) {} // 49
    virtual void OnDocumentCommand(CVek32Doc*) {} // 152
    // The material names of the drawing for the material list of that kind; false when the
    // module has none.
    virtual bool MaterialNames(CVek32Doc*, bool /*listKind*/, std::vector<QString>& /*names*/) {
        return false;
    } // 38
    // The 3D content of the drawing agrees to its closing.
    virtual bool CanCloseDocument(CVek32Doc*) { return true; }
    virtual void OnFrameEnable(bool) {}                                     // 61
    virtual ui::LResult OnFrameNotify(ui::WParam, ui::LParam) { return 0; } // 154
};

// The kernel's way to the 3D module.
class CZRComMan_Is3D {
public:
    // Never null: the registered gateway while it is the session's 3D module, else a gateway that
    // answers as the session's 3D module does and has no operations of its own.
    static ZR3DGateway* GetIs3D();
};

// The gateway when the 3D module is present, else null.
ZR3DGateway* Get3DGateway();
// A 3D module with operations of its own loads: it becomes the session's 3D module. Null
// unloads it.
void Set3DGateway(ZR3DGateway* gateway);
