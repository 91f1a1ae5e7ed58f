#pragma once
// The kernel's construction-base mode: while it is on, new elements are built on the
// construction lines of the drawing. A command that cannot work with it locks it while it runs.

class BaseConstructManager {
public:
    static bool Unlocked();
    static bool Enabled();
    static void Enable(bool on);
    // While locked the mode keeps its state.
    static void SetLocked(bool locked);
};
