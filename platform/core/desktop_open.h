#pragma once

#include <QString>

#include <functional>

namespace platform {

// Hands `target` (a URL or a file) to the desktop's opener, "xdg-open" found on the path, as one
// argument: no shell sees it. `failed` runs on this thread later when the opener cannot start or
// ends with a failure; the call itself never waits for it.
void OpenWithDesktop(const QString& target, std::function<void()> failed = {});

} // namespace platform
