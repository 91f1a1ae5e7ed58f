#pragma once

#include "platform/core/file_version.h"

#include <QString>

#include <optional>

namespace platform {

// Reads the version a shared object exports, from the file alone: the library's code is not run.
// Gives nothing for a missing file, a file that is not a 64-bit ELF shared object, or one that
// exports no version.
std::optional<FileVersion> ReadFileVersion(const QString& path);

// A shared object loaded by full path. Loaded libraries stay loaded for the rest of the run unless
// their owner unloads them.
class SharedLibrary {
public:
    // Null handle and `error` filled when the file cannot be loaded.
    static SharedLibrary Load(const QString& path, QString* error = nullptr);

    bool IsLoaded() const { return m_handle != nullptr; }
    void* Symbol(const char* name) const;
    void Unload();

private:
    void* m_handle = nullptr;
};

} // namespace platform
