#include "player/Pemble.h"
#include "support/TestSupport.h"
#include "timeattack/TimeAttackRun.h"

#include <gtest/gtest.h>

namespace {

constexpr float kStartX = 100.f;
constexpr float kPoleX = 1100.f;  // quarter points at 350, 600 and 850

// A best run that ran 10 pixels a step and touched the pole after `steps` steps.
TimeAttackRun withBest(std::uint64_t steps) {
    GhostPath path;
    for (std::uint64_t step = 1; step <= steps; ++step) {
        GhostPath::Frame frame;
        frame.position = {kStartX + 10.f * static_cast<float>(step), 600.f};
        path.add(frame);
    }
    TimeAttackRun run;
    run.setBest(steps, path);
    run.begin(kStartX, kPoleX);
    return run;
}

class TimeAttackRunTest : public ::testing::Test {
protected:
    testing_support::ScopedGlobals globals;
    Pemble hero;

    // Runs `steps` steps with the hero at `speed` pixels a step from the start.
    void runFor(TimeAttackRun& run, int steps, float speed, bool atPole = false) {
        for (int i = 0; i < steps; ++i) {
            hero.setPosition(kStartX + speed * static_cast<float>(run.attemptSteps + 1), 600.f);
            run.stepped(hero, atPole && i == steps - 1);
        }
    }
};

TEST_F(TimeAttackRunTest, EachQuarterShowsTheGapToTheBestForTwoSeconds) {
    const struct {
        float speed;
        int stepsToFirstQuarter;  // 250 pixels to 350; the best took 25 steps
        std::int64_t gap;
    } cases[] = {{8.f, 32, 7}, {12.5f, 20, -5}, {10.f, 25, 0}};
    for (const auto& each : cases) {
        TimeAttackRun run = withBest(100);
        runFor(run, each.stepsToFirstQuarter - 1, each.speed);
        EXPECT_FALSE(run.gapShown()) << each.speed;
        runFor(run, 1, each.speed);
        ASSERT_TRUE(run.gapShown()) << each.speed;
        EXPECT_EQ(*run.gapShown(), each.gap) << each.speed;
        // Shown for two seconds of steps, unless the next quarter comes first; here the hero stands still.
        for (std::uint64_t i = 0; i < TimeAttackRun::kGapShownSteps; ++i) {
            hero.setPosition(360.f, 600.f);
            run.stepped(hero, false);
        }
        EXPECT_TRUE(run.gapShown()) << each.speed;
        run.stepped(hero, false);
        EXPECT_FALSE(run.gapShown()) << each.speed;
    }
}

TEST_F(TimeAttackRunTest, TheRunEndsAtThePoleWithItsGapAndTheGhostFollowsTheBest) {
    TimeAttackRun run = withBest(100);
    runFor(run, 5, 10.f);
    ASSERT_NE(run.ghostNow(), nullptr);
    EXPECT_EQ(run.ghostNow()->position.x, kStartX + 50.f);
    runFor(run, 115, 8.f, true);
    EXPECT_TRUE(run.reachedPole());
    EXPECT_EQ(run.runSteps, 120u);
    ASSERT_TRUE(run.gapShown());
    EXPECT_EQ(*run.gapShown(), 20);
    EXPECT_EQ(run.ghostNow(), nullptr) << "past the end of the best's path";
    runFor(run, 10, 8.f, true);
    EXPECT_EQ(run.runSteps, 120u) << "the time stops at the first touch";
}

TEST_F(TimeAttackRunTest, AFirstRunHasNoGapsAndNoGhost) {
    TimeAttackRun run;
    run.begin(kStartX, kPoleX);
    runFor(run, 200, 10.f, true);
    EXPECT_EQ(run.runSteps, 200u);
    EXPECT_FALSE(run.gapShown());
    EXPECT_EQ(run.ghostNow(), nullptr);
    EXPECT_EQ(run.path.steps(), 200u);
}

// An attempt is a best only if every one of its steps ran at full speed; the next attempt starts free of the last
// one's speed, and of anything else it left.
TEST_F(TimeAttackRunTest, ANewAttemptForgetsTheLastOnesSpeedAndSteps) {
    TimeAttackRun run = withBest(100);
    run.ranAt(Settings::kFullGameSpeed);
    EXPECT_TRUE(run.atFullSpeed());
    run.ranAt(60);
    run.ranAt(Settings::kFullGameSpeed);
    runFor(run, 120, 10.f, true);
    EXPECT_FALSE(run.atFullSpeed()) << "one slow step is enough";
    EXPECT_EQ(run.slowestSpeed, 60);
    run.keptAsBest = true;

    run.begin(kStartX, kPoleX);
    EXPECT_TRUE(run.atFullSpeed());
    EXPECT_EQ(run.slowestSpeed, Settings::kFullGameSpeed);
    EXPECT_FALSE(run.keptAsBest);
    EXPECT_FALSE(run.reachedPole());
    EXPECT_EQ(run.attemptSteps, 0u);
    EXPECT_EQ(run.path.steps(), 0u);
    EXPECT_FALSE(run.gapShown());
    run.ranAt(Settings::kFullGameSpeed);
    EXPECT_TRUE(run.atFullSpeed());
}

}  // namespace
