#pragma once

// Times a piece of work in a forked child, so that what an earlier measurement left in the process
// (its heap, its threads, its caches) cannot slow or speed the next, and a reader is measured as a
// program that runs it once would see it. The child reports the seconds its work counted and ends
// without tearing anything down. Fork before anything in the process starts threads the work needs.

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace bench {

// The seconds `work` reports, run in a child; -1 when the child could not run or report.
inline double SecondsInChild(const std::function<double()>& work) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        // An exception must end the child here: left to escape, it would run the rest of the benchmarks.
        double seconds = -1;
        try {
            seconds = work();
        } catch (...) {
            ::_exit(1);
        }
        const ssize_t written = ::write(pipeEnds[1], &seconds, sizeof seconds);
        ::_exit(written == sizeof seconds ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    double seconds = -1;
    if (child < 0 || ::read(pipeEnds[0], &seconds, sizeof seconds) != sizeof seconds)
        seconds = -1;
    ::close(pipeEnds[0]);
    int status = 0;
    if (child > 0)
        ::waitpid(child, &status, 0);
    return seconds;
}

} // namespace bench
