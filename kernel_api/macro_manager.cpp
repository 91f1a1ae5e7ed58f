/*
 * Holds the process's one macro manager pointer and never deletes the manager.
 */
#include "kernel_api/macro_manager.h"

namespace {
IMacroManager* g_macroManager = nullptr;
}

IMacroManager* MacroManagerInstance() {
    return g_macroManager;
}
void SetMacroManagerInstance(IMacroManager* manager) {
    g_macroManager = manager;
}
