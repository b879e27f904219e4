/*
 * Reads the calling thread's CPU clock and joins its seconds and nanoseconds into one figure.
 */
#include "ThreadClock.h"

#include <ctime>

namespace {
constexpr double kNanosPerSecond = 1e9;
}  // namespace

double ThreadClock::nanos() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * kNanosPerSecond + static_cast<double>(now.tv_nsec);
}
