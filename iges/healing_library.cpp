#include "healing_library.h"

#include <dlfcn.h>

namespace iges {

void* OpenHealingLibrary(const std::string& folder) {
    // Never by bare name: the loader's search path must not pick a library from elsewhere.
    const std::string path = folder + "/" + kHealingLibraryFile;
    return ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* FindHealingFunction(void* library, const char* name) {
    return library ? ::dlsym(library, name) : nullptr;
}

} // namespace iges
