// Work spread over Open CASCADE's thread pool. A job touches only Open CASCADE's shapes and what it
// is handed, never the session, which is read before and written after on the caller's thread.
#pragma once

#include <OSD_ThreadPool.hxx>

#include <exception>
#include <vector>

namespace pk {

// Runs job(i) for every i in [0, n) on the default pool, the caller's thread working too. Once all
// have finished, the exception of the lowest failing i is thrown again on the caller, so that a
// failure is the same from run to run.
template <class Job> void for_each_on_pool(int n, Job&& job) {
    if (n <= 0)
        return;
    std::vector<std::exception_ptr> failures(n);
    OSD_ThreadPool::Launcher launcher(*OSD_ThreadPool::DefaultPool(), n);
    launcher.Perform(0, n, [&](int, int i) {
        try {
            job(i);
        } catch (...) {
            failures[i] = std::current_exception();
        }
    });
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

} // namespace pk
