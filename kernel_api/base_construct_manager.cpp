/*
 * Keeps two process-wide flags. Locking leaves the enabled flag as it is, and an Enable call made
 * meanwhile is dropped, not replayed on unlocking.
 */
#include "kernel_api/base_construct_manager.h"

namespace {
struct ModeState {
    bool enabled = false;
    bool locked = false;
};
ModeState& State() {
    static ModeState state;
    return state;
}
} // namespace

bool BaseConstructManager::Unlocked() {
    return !State().locked;
}

bool BaseConstructManager::Enabled() {
    return State().enabled;
}

void BaseConstructManager::Enable(bool on) {
    if (Unlocked())
        State().enabled = on;
}

// A flag, not a counter: one unlock ends any number of locks.
void BaseConstructManager::SetLocked(bool locked) {
    State().locked = locked;
}
