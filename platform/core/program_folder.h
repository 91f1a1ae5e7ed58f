#pragma once

#include <QString>

namespace platform {

// The folder of the running executable, without a trailing slash.
QString ProgramFolder();

// `name` inside the program folder.
QString AppendProgramPath(const QString& name);

} // namespace platform
