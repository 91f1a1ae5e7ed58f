#pragma once
// Progress on the program's button in the desktop's task bar or dock, beside the status line's
// progress bar.

#include <memory>

class TaskbarProgress {
public:
    enum class State { None, Indeterminate, Normal };
    virtual ~TaskbarProgress() = default;
    virtual void SetState(State state) = 0;
    // Shows done of total; the state becomes Normal.
    virtual void SetValue(int done, int total) = 0;
};

// The launcher entry of the session D-Bus, which docks and task bars of the Linux desktops
// show on the program's button; null when there is no session bus.
std::unique_ptr<TaskbarProgress> CreateLauncherEntryProgress();
