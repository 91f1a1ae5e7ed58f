#pragma once
// The kernel's macro manager, when the session has one.

#include "platform/ui/message.h"

#include <QString>

class CVek32Doc;
class QIcon;

class IMacroManager {
public:
    virtual ~IMacroManager() = default;
    // Whether documents may be saved and closed now (a recording macro may refuse).
    virtual bool CanSave() = 0; // 9
    // The manager's window inside the parent; 0 when it makes none.
    virtual ui::WindowHandle CreateMacroWindow(ui::WindowHandle, int) { return 0; } // 24
    // Another document became active; either may be null.
    virtual void OnActiveDocumentChanged(CVek32Doc*, CVek32Doc*) {} // 25 (current, previous)
    // The document's icon changed.
    virtual void SetDocumentIcon(CVek32Doc*, const QIcon&) {} // 28
    // Runs the macro of that name on the document (may be null); non-zero when it ran.
    virtual int RunMacro(CVek32Doc*, const QString&, int, int) { return 0; } // 22
    // The user picks a macro; empty when none was chosen.
    virtual QString ChooseMacro(int, ui::WindowHandle) { return {}; } // 33
};

// Null when the session has no macro manager.
IMacroManager* MacroManagerInstance();
void SetMacroManagerInstance(IMacroManager* manager);
