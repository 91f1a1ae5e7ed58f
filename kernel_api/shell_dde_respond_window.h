#pragma once

#include <QString>

// The window that answers the shell's DDE conversation. The desktop here opens files in a running
// instance another way, so there is never a pending shell command.
class ShellDDERespondWindow {
public:
    static QString GetShellCommand() { return {}; }
};
