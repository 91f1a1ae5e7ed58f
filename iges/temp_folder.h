#pragma once

// The translator's files pass through a folder that only the user can reach: $TMPDIR (or /tmp)
// plus a per-user folder, which the caller and the translator agree on.

#include <stdexcept>
#include <string>

namespace iges {

struct TempFolderError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The folder with a trailing "/", created with mode 0700 when missing. Throws when it cannot be
// made, is not a folder of the user's own, or others can reach it.
std::string PrivateTempFolder();

} // namespace iges
