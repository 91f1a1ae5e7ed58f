/*
 * Derives the per-user folder's path, creates the folder if needed, and checks it before returning
 * the path.
 */
#include "temp_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace iges {

namespace {

constexpr mode_t kPrivateMode = 0700;
constexpr const char* kFolderPrefix = "ostrel-";

std::string baseFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string folder = base && *base ? base : "/tmp";
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

} // namespace

std::string PrivateTempFolder() {
    const std::string folder = baseFolder() + "/" + kFolderPrefix + std::to_string(::geteuid());
    // A folder that exists already is no error here; the checks below decide whether it can be
    // used.
    if (::mkdir(folder.c_str(), kPrivateMode) != 0 && errno != EEXIST)
        throw TempFolderError("cannot create " + folder + ": " + std::strerror(errno));
    struct stat info;
    // lstat does not follow links, so a symbolic link to a folder fails the S_ISDIR test.
    if (::lstat(folder.c_str(), &info) != 0)
        throw TempFolderError("cannot read " + folder + ": " + std::strerror(errno));
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        throw TempFolderError(folder + " is not a folder of this user");
    // 077 covers the bits of group and others: mode 0750 leaves 050 and is refused, 0700 leaves 0.
    if ((info.st_mode & 077) != 0)
        throw TempFolderError(folder + " can be reached by other users");
    return folder + "/";
}

} // namespace iges
