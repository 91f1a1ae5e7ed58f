#pragma once

#include <string>

namespace iges {

// The folder of the running executable, without a trailing separator.
std::string ProgramFolder();

} // namespace iges
