#pragma once

#include "program_folder.h"

#include <step/step.h>

#include <string>

namespace iges {

// The healing library's file in the program folder.
inline constexpr char kHealingLibraryFile[] = "libstep.so";

// The healing library in the folder, loaded by its full path and never unloaded; null when it cannot
// be loaded.
void* OpenHealingLibrary(const std::string& folder = ProgramFolder());

// A function of the loaded library by name, null when the library has none of that name.
void* FindHealingFunction(void* library, const char* name);

template <typename Function> Function FindHealingFunction(void* library, const char* name) {
    return reinterpret_cast<Function>(FindHealingFunction(library, name));
}

} // namespace iges
