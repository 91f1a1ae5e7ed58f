#pragma once

#include <QByteArray>

#include <functional>

namespace platform {

// The signals that end the program at a fault: SEGV, BUS, FPE, ILL and ABRT.
inline constexpr int kFatalSignals[] = {11, 7, 8, 4, 6};

// On a fatal signal, the handler writes the record made now for that signal to `fd` (nothing
// else: no allocation, no lock), on a stack of its own so that a stack overflow is caught too,
// then lets the signal's default action end the process. A later call replaces the records.
bool InstallFatalSignalRecords(int fd, const std::function<QByteArray(int signal)>& makeRecord);
// The default actions come back and nothing more is written.
void RemoveFatalSignalRecords();

} // namespace platform
