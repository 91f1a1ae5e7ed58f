#pragma once

#include <string_view>

namespace iges {

// The translator runs unattended, so what it would tell the user goes to the standard error
// stream, which the caller may keep; nothing ever waits for an answer.
void MessageBox(std::string_view text);

} // namespace iges
