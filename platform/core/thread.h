#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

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

} // namespace platform
