#pragma once
// What the support mail says of the machine.

#include <QString>

// The operating system's release name ("Debian GNU/Linux 12 (bookworm)").
QString GetSystemVersion();
// The renderer of the machine's OpenGL, empty when none can be asked.
QString GetVideoAdapterName();
