#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class QThreadPool;

namespace platform {

// An event that stays signalled once set, until it is reset.
class ManualEvent {
public:
    void Set();
    void Reset();
    bool IsSet() const;
    // True when the event was set within `timeout`.
    bool Wait(std::chrono::milliseconds timeout) const;
    void Wait() const;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_set = false;
};

// A thread that runs `procedure` at once; destroying the object waits for it to end.
class Thread {
public:
    explicit Thread(std::function<unsigned()> procedure);
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    void Join();
    // The procedure's result, once joined.
    unsigned ExitCode() const { return m_exitCode; }

private:
    unsigned m_exitCode = 0;
    std::thread m_thread;
};

// The pool of the program's own background work (pictures, file summaries), as many threads as the
// processor has cores. Never Qt's global pool: the raster engine splits large fills over that one
// and the window's thread waits for the parts, so a long task of ours there would hold a paint.
// Drained before the application object goes, as Qt drains its own.
QThreadPool& BackgroundPool();

} // namespace platform
