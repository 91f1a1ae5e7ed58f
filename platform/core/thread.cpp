/*
 * Implements an event that threads can wait on, a thread that keeps its procedure's result, and
 * the program's own pool. The waits test m_set under the mutex, so a Set made before the wait is
 * not missed.
 */
#include "platform/core/thread.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace platform {

void ManualEvent::Set() {
    {
        std::lock_guard lock(m_mutex);
        m_set = true;
    }
    m_changed.notify_all();
}

void ManualEvent::Reset() {
    std::lock_guard lock(m_mutex);
    m_set = false;
}

bool ManualEvent::IsSet() const {
    std::lock_guard lock(m_mutex);
    return m_set;
}

bool ManualEvent::Wait(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [this] { return m_set; });
}

void ManualEvent::Wait() const {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_set; });
}

// m_exitCode is declared before m_thread and so is initialised before the thread starts; the other
// way round, its initialiser could overwrite the result.
Thread::Thread(std::function<unsigned()> procedure)
    : m_thread([this, procedure = std::move(procedure)] { m_exitCode = procedure(); }) {}

Thread::~Thread() {
    Join();
}

void Thread::Join() {
    // A second Join does nothing, so the destructor may follow an explicit one.
    if (m_thread.joinable())
        m_thread.join();
}

QThreadPool& BackgroundPool() {
    static QThreadPool* const pool = [] {
        static QThreadPool made;
        // Tasks post their answers to the application: they end while it still takes them.
        qAddPostRoutine([] { made.waitForDone(); });
        return &made;
    }();
    return *pool;
}

} // namespace platform
