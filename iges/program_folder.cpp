/*
 * Finds the program through the link /proc/self/exe that Linux keeps for the running process, and
 * falls back to "." when the link cannot be read.
 */
#include "program_folder.h"

#include <filesystem>
#include <system_error>

namespace iges {

std::string ProgramFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : program.parent_path().string();
}

} // namespace iges
