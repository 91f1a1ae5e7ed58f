#pragma once
// A running kernel command: what the frame asks of it while it runs in a view.

#include "platform/ui/message.h"

class CZRView;

// The object snaps a running command works with: which snap kinds apply to it, whether the
// snaps can be locked for it, and whether they are locked.
class ZRSnapSettings {
public:
    virtual ~ZRSnapSettings() = default;
    // Kinds 1 to 14, in the order of the snap options 160 to 173.
    virtual bool AppliesToSnap(int kind) const { return kind >= 1 && kind <= 14; } // 23
    bool available = true;
    bool locked = false;
};

class ZRCmdMsg {
public:
    virtual ~ZRCmdMsg() = default;

    virtual unsigned GetCommandID() const = 0;
    // While true, key presses reach the command instead of the frame's accelerators.
    virtual bool SuppressAccelerators() const { return false; }
    // The command's own help id (0: none) while it runs in the view.
    virtual unsigned GetHelpContext(CZRView*) const { return 0; }
    // At an idle moment: the command asks to end itself when it has all it needs.
    virtual void EndIfComplete(CZRView*) {} // 26
    // The command may run in views that are not drawing views.
    virtual bool AllowsForeignViews() const { return false; }
    // WM_COMMAND delivered to the view while the command runs; non-zero when taken.
    virtual ui::LResult OnCommand(ui::WParam, ui::LParam) { return 0; }
    // Mouse presses on the view's page while the command runs; true when taken.
    virtual bool OnViewInput(CZRView*, const ui::Message&) { return false; }
    // The view no longer runs the command (it ended or another took its place).
    virtual void OnEnded(CZRView*) {}
    // The command's snap settings, null when it picks no points.
    virtual ZRSnapSettings* GetSnapSettings() { return nullptr; }
    // An option of the automatic toolbar the user chose: its key.
    virtual void OnAutoMenuButton(int key, int, int, CZRView*, int) {}
    // The sticky option with this key was pressed; 0: it was released.
    virtual void OnStickyButton(int key) {}
};
