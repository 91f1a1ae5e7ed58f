/*
 * Holds a one-shot readiness pipe in g_fd. Take has to run first: it checks the inherited
 * descriptor and stores it. Until then, or after a refused value, g_fd stays -1 and Send returns
 * at once.
 */
#include "app/ready_report.h"

#include <QByteArray>
#include <QtGlobal>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ready_report {

namespace {

constexpr char kVariable[] = "OSTREL_READY_FD";
int g_fd = -1;

bool IsPipe(int fd) {
    struct stat status {};
    // Descriptors 0 to 2 are refused, because Send would otherwise write into and close a standard
    // stream.
    return fd > STDERR_FILENO && ::fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode);
}

// A reader that went away must not end the program: SIGPIPE of this write is held and dropped.
void WriteWithoutSigpipe(int fd) {
    sigset_t pipeOnly, previous;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    const bool wasPending = sigismember(&pending, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous);
    const char byte = 1;
    const bool broken = ::write(fd, &byte, 1) < 0 && errno == EPIPE;
    // A SIGPIPE that was pending earlier is not ours and stays. The zero timeout keeps the wait
    // from blocking, and consuming must precede unblocking.
    if (broken && !wasPending) {
        const timespec now{};
        sigtimedwait(&pipeOnly, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

} // namespace

void Take() {
    const QByteArray value = qgetenv(kVariable);
    qunsetenv(kVariable);
    bool number = false;
    const int fd = value.toInt(&number);
    if (!number || !IsPipe(fd))
        return;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    g_fd = fd;
}

void Send() {
    if (g_fd < 0)
        return;
    WriteWithoutSigpipe(g_fd);
    ::close(g_fd);
    g_fd = -1;
}

} // namespace ready_report
