#include "screens/LevelClock.h"

#include "app/Game.h"
#include "core/Globals.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr float kStep = Game::kStep;  // the step as the game hands it on: a float, not exactly 1/240

}  // namespace

TEST(LevelClock, FourHundredUnitsLastExactlyNinetySixThousandStepsAndEachWholeValueComesOnItsStep) {
    testing_support::ScopedGlobals globals;
    LevelClock clock;
    clock.set(400.f);
    for (int run = 1; run <= 96000; ++run) {
        clock.run(kStep);
        if (run % 240 == 0) {
            ASSERT_EQ(levelTime, 400.f - static_cast<float>(run / 240)) << "after " << run << " steps";
        }
        if (run == 95999) {
            ASSERT_GT(levelTime, 0.f);
            ASSERT_EQ(LevelClock::whole(), 0);
        }
    }
    EXPECT_EQ(levelTime, 0.f);
}

TEST(LevelClock, StandsStillWhenStoppedAndTakesUpValuesSetOrWrittenFromOutside) {
    testing_support::ScopedGlobals globals;
    LevelClock clock;
    clock.set(400.f);
    clock.run(kStep);
    const float afterOneStep = levelTime;

    timeStopped = true;
    clock.run(kStep);
    EXPECT_EQ(levelTime, afterOneStep);
    timeStopped = false;
    clock.run(0.f);  // the step that ends a pause runs with no time
    EXPECT_EQ(levelTime, afterOneStep);

    // A count-down step sets a whole value; the clock counts on from it.
    clock.set(122.f);
    EXPECT_EQ(levelTime, 122.f);
    EXPECT_EQ(LevelClock::whole(), 122);
    for (int run = 0; run < 240; ++run) {
        clock.run(kStep);
    }
    EXPECT_EQ(levelTime, 121.f);

    // Written from outside, as a test or a new mode may: the clock goes on from there.
    levelTime = 1.5f;
    clock.run(kStep);
    EXPECT_FLOAT_EQ(levelTime, 1.5f - 1.f / 240.f);
    // A dt that is not a whole number of steps runs the clock by that much.
    clock.run(0.02f);
    EXPECT_FLOAT_EQ(levelTime, 1.5f - 1.f / 240.f - 0.02f);
}

// The whole value is what the HUD shows: truncated toward zero, never rounded, so a clock at 0.6 already shows 0
// and one just below a whole value shows the value under it.
TEST(LevelClock, WholeValueTruncatesTowardZero) {
    testing_support::ScopedGlobals globals;
    const struct {
        float levelTime;
        int whole;
    } cases[] = {
        {400.f, 400}, {399.99f, 399}, {121.6f, 121}, {121.f, 121}, {120.4f, 120},
        {1.f, 1},     {0.6f, 0},      {0.f, 0},      {-0.6f, 0},   {-1.5f, -1},
    };
    for (const auto& c : cases) {
        levelTime = c.levelTime;
        EXPECT_EQ(LevelClock::whole(), c.whole) << "levelTime " << c.levelTime;
    }
}
