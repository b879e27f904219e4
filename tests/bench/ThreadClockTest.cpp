#include "ThreadClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace {

constexpr double kNanosPerMilli = 1e6;
constexpr double kHelperWorkMillis = 40.0;
constexpr auto kGiveUpAfter = std::chrono::seconds(10);

double processNanos() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// Spins on this thread until it has used `millis` of CPU, or the wall clock gives up.
void spinFor(double millis) {
    const double start = ThreadClock::nanos();
    const auto giveUp = std::chrono::steady_clock::now() + kGiveUpAfter;
    volatile unsigned sink = 0;
    while (ThreadClock::nanos() - start < millis * kNanosPerMilli && std::chrono::steady_clock::now() < giveUp) {
        sink = sink + 1;
    }
}

}  // namespace

// The music's decoding thread once added its work to the figures of the main thread: a helper's CPU must not show on
// the clock of the thread that waits for it, though the process's clock counts it.
TEST(ThreadClock, AnotherThreadsWorkIsNotCounted) {
    const double threadBefore = ThreadClock::nanos();
    const double processBefore = processNanos();
    std::thread helper([] { spinFor(kHelperWorkMillis); });
    helper.join();
    const double threadMillis = (ThreadClock::nanos() - threadBefore) / kNanosPerMilli;
    const double processMillis = (processNanos() - processBefore) / kNanosPerMilli;
    EXPECT_GE(processMillis, kHelperWorkMillis) << "the helper did not do its work";
    EXPECT_LT(threadMillis, kHelperWorkMillis / 4) << "the waiting thread's clock counted the helper's work";
}

TEST(ThreadClock, CountsThisThreadsOwnWork) {
    const double before = ThreadClock::nanos();
    const double processBefore = processNanos();
    spinFor(kHelperWorkMillis / 2);
    const double threadMillis = (ThreadClock::nanos() - before) / kNanosPerMilli;
    const double processMillis = (processNanos() - processBefore) / kNanosPerMilli;
    EXPECT_GE(threadMillis, kHelperWorkMillis / 2);
    // The same work, seen by the process's clock: this thread's clock is no other clock's multiple.
    EXPECT_NEAR(threadMillis, processMillis, kHelperWorkMillis / 4);
}
