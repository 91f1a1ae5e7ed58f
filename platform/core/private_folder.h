#pragma once

#include <QString>

namespace platform {

// The user's private folder for files that pass between the program's processes: $TMPDIR (or
// /tmp) plus "ostrel-<uid>", made with mode 0700. The translator uses the same folder. Empty when
// it cannot be made, or exists but is not a folder of this user that only the user can reach.
QString PrivateTempFolder();

} // namespace platform
