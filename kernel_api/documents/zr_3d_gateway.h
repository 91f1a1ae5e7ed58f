#pragma once
// The 3D module's gateway: the operations the frame's routing calls, by their slot numbers.
// Absent unless a 3D module registers one.

#include "platform/ui/message.h"

class CVek32Doc;
class CZRView;
class ZRCmdMsg;
namespace ui {
class CommandUpdate;
class Window;
} // namespace ui

class ZR3DGateway {
public:
    virtual ~ZR3DGateway() = default;
    virtual bool IsPresent() const { return true; }                                         // 1
    virtual bool CommandHook(CZRView*, ui::MsgId, ui::WParam, ui::LParam) { return false; } // 25
    virtual bool DrivesInput() const { return false; }                                      // 26
    virtual bool UpdateCommand(unsigned, bool& handled, bool& enabled) {                    // 27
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
    virtual void OnPaneWndCreated(ui::Window*) {}                           // 49
    virtual void OnDocumentCommand(CVek32Doc*) {}                           // 152
    virtual void OnFrameEnable(bool) {}                                     // 61
    virtual ui::LResult OnFrameNotify(ui::WParam, ui::LParam) { return 0; } // 154
};

ZR3DGateway* Get3DGateway();
void Set3DGateway(ZR3DGateway* gateway);
