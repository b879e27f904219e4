#include "InstructionCounter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

namespace {

constexpr std::uint64_t kLoop = 2000000;

// A loop of `count` turns that the compiler must run as written.
void loop(std::uint64_t count) {
    volatile std::uint64_t sink = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        sink = sink + i;
    }
}

std::uint64_t instructionsOf(const InstructionCounter& counter, std::uint64_t turns) {
    const std::uint64_t before = counter.read();
    loop(turns);
    return counter.read() - before;
}

}  // namespace

// Twice the work is twice the count, and a helper thread's work is not this thread's. Where the kernel gives no
// counter (a virtual machine without one), the benchmark says so in its report and this has nothing to check.
TEST(InstructionCounter, CountsThisThreadsWorkAlone) {
    const InstructionCounter counter;
    if (!counter.available()) {
        EXPECT_FALSE(counter.whyNot().empty());
        EXPECT_EQ(counter.read(), 0u);
        GTEST_SKIP() << "no instruction counter: " << counter.whyNot();
    }
    const std::uint64_t once = instructionsOf(counter, kLoop);
    const std::uint64_t twice = instructionsOf(counter, 2 * kLoop);
    EXPECT_GE(once, kLoop);
    EXPECT_NEAR(static_cast<double>(twice) / static_cast<double>(once), 2.0, 0.1);

    const std::uint64_t before = counter.read();
    std::thread helper([] { loop(10 * kLoop); });
    helper.join();
    EXPECT_LT(counter.read() - before, kLoop) << "the helper's instructions were counted";
}
