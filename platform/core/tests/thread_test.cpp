/*
 * Checks that ManualEvent stays set through repeated waits and that Thread hands back its
 * procedure's result.
 */
#include "platform/core/thread.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ManualEvent, StaysSetUntilReset) {
    ManualEvent event;
    EXPECT_FALSE(event.Wait(std::chrono::milliseconds(1)));
    event.Set();
    EXPECT_TRUE(event.Wait(std::chrono::milliseconds(0)));
    EXPECT_TRUE(event.IsSet());
    event.Reset();
    EXPECT_FALSE(event.IsSet());
}

TEST(Thread, RunsUntilTheEventAndGivesItsResult) {
    ManualEvent end;
    Thread thread([&end] {
        end.Wait();
        return 7u;
    });
    // The procedure waits for this, so Join would never return if it were left out.
    end.Set();
    thread.Join();
    EXPECT_EQ(thread.ExitCode(), 7u);
}

} // namespace
} // namespace platform
