#pragma once
// The kernel's macro manager, when the session has one.

class IMacroManager {
public:
    virtual ~IMacroManager() = default;
    // Whether documents may be saved and closed now (a recording macro may refuse).
    virtual bool CanSave() = 0; // 9
};

// Null when the session has no macro manager.
IMacroManager* MacroManagerInstance();
void SetMacroManagerInstance(IMacroManager* manager);
