/*
 * Finds the running executable's folder through the /proc/self/exe link and keeps it for the rest
 * of the process.
 */
#include "platform/core/program_folder.h"

#include <filesystem>
#include <system_error>

namespace platform {

QString ProgramFolder() {
    static const QString folder = [] {
        std::error_code error;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
        // If the link cannot be read, the folder is ".", the working folder at the time of use.
        return error ? QString(".") : QString::fromStdString(exe.parent_path().string());
    }();
    return folder;
}

QString AppendProgramPath(const QString& name) {
    return ProgramFolder() + '/' + name;
}

} // namespace platform
