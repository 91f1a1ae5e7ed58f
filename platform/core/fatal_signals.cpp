#include "platform/core/fatal_signals.h"

#include <array>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::size_t kMaxRecord = 1024;
constexpr std::size_t kSignals = std::size(kFatalSignals);

struct Record {
    char bytes[kMaxRecord];
    std::size_t size = 0;
};

// Filled before the handler is installed, only read inside it.
std::array<Record, kSignals> g_records;
volatile sig_atomic_t g_fd = -1;
// Big enough for the handler and for the stack of a fault that ran out of stack.
alignas(16) char g_alternateStack[64 * 1024];

void OnFatalSignal(int signal) {
    const int fd = g_fd;
    for (std::size_t i = 0; i < kSignals; ++i) {
        if (kFatalSignals[i] != signal || fd < 0)
            continue;
        const char* at = g_records[i].bytes;
        std::size_t left = g_records[i].size;
        while (left > 0) {
            const ssize_t written = ::write(fd, at, left);
            if (written <= 0)
                break;
            at += written;
            left -= static_cast<std::size_t>(written);
        }
    }
    // SA_RESETHAND gave the default action back: raising again ends the process with the signal.
    ::raise(signal);
}

} // namespace

bool InstallFatalSignalRecords(int fd, const std::function<QByteArray(int)>& makeRecord) {
    g_fd = -1;
    for (std::size_t i = 0; i < kSignals; ++i) {
        const QByteArray record = makeRecord(kFatalSignals[i]).left(static_cast<qsizetype>(kMaxRecord));
        std::memcpy(g_records[i].bytes, record.constData(), static_cast<std::size_t>(record.size()));
        g_records[i].size = static_cast<std::size_t>(record.size());
    }
    stack_t stack{};
    stack.ss_sp = g_alternateStack;
    stack.ss_size = sizeof g_alternateStack;
    if (::sigaltstack(&stack, nullptr) != 0)
        return false;
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    bool installed = true;
    for (int signal : kFatalSignals)
        installed = ::sigaction(signal, &action, nullptr) == 0 && installed;
    g_fd = fd;
    return installed;
}

void RemoveFatalSignalRecords() {
    g_fd = -1;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : kFatalSignals)
        ::sigaction(signal, &action, nullptr);
}

} // namespace platform
