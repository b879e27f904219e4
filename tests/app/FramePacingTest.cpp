// The window's frame pacing: what each mode tells the window at each display rate, and a paced window that really
// waits between frames where an unpaced one does not.

#include "app/FramePacing.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <SFML/System/Clock.hpp>

#include <limits>
#include <ostream>

namespace {

using Mode = Settings::FramePacing;
using Plan = FramePacing::Plan;

struct PacingCase {
    const char* name;
    Mode mode;
    double hertz;  // as the display reports it; 0: not told
    Plan plan;
    friend void PrintTo(const PacingCase& c, std::ostream* os) { *os << c.name; }
};

class PacingPlan : public testing::TestWithParam<PacingCase> {};

TEST_P(PacingPlan, TellsTheWindowWhatTheModeAndTheRateAsk) {
    const PacingCase& c = GetParam();
    const Plan plan = FramePacing::plan(c.mode, c.hertz);
    EXPECT_EQ(plan.verticalSync, c.plan.verticalSync);
    EXPECT_EQ(plan.frameLimit, c.plan.frameLimit);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Under vertical sync the limit is a net just above the rate, never below it (a limit below the rate would make
// frames miss their refresh); the plain limit is the nearest whole rate. A rate not told or that no monitor has
// is 60.
INSTANTIATE_TEST_SUITE_P(
    Modes, PacingPlan,
    testing::Values(PacingCase{"SyncAt60", Mode::VerticalSync, 60.0, {true, 61}},
                    PacingCase{"SyncAt5994", Mode::VerticalSync, 59.94, {true, 61}},
                    PacingCase{"SyncAt6001", Mode::VerticalSync, 60.01, {true, 62}},
                    PacingCase{"SyncAt75", Mode::VerticalSync, 75.0, {true, 76}},
                    PacingCase{"SyncAt14386", Mode::VerticalSync, 143.86, {true, 145}},
                    PacingCase{"SyncAt165", Mode::VerticalSync, 165.0, {true, 166}},
                    PacingCase{"SyncNotTold", Mode::VerticalSync, 0.0, {true, 61}},
                    PacingCase{"SyncAtOneHertz", Mode::VerticalSync, 1.0, {true, 61}},
                    PacingCase{"SyncAtAMillion", Mode::VerticalSync, 1e6, {true, 61}},
                    PacingCase{"SyncAtMinusSixty", Mode::VerticalSync, -60.0, {true, 61}},
                    PacingCase{"SyncAtNaN", Mode::VerticalSync, kNaN, {true, 61}},
                    PacingCase{"SyncAtInfinity", Mode::VerticalSync, kInfinity, {true, 61}},
                    PacingCase{"LimitAt60", Mode::FrameLimit, 60.0, {false, 60}},
                    PacingCase{"LimitAt5994", Mode::FrameLimit, 59.94, {false, 60}},
                    PacingCase{"LimitAt75", Mode::FrameLimit, 75.0, {false, 75}},
                    PacingCase{"LimitAt14386", Mode::FrameLimit, 143.86, {false, 144}},
                    PacingCase{"LimitAt165", Mode::FrameLimit, 165.0, {false, 165}},
                    PacingCase{"LimitAtTheLowest", Mode::FrameLimit, FramePacing::kLowestRate, {false, 20}},
                    PacingCase{"LimitAtTheHighest", Mode::FrameLimit, FramePacing::kHighestRate, {false, 1000}},
                    PacingCase{"LimitBelowTheLowest", Mode::FrameLimit, 19.9, {false, 60}},
                    PacingCase{"LimitAboveTheHighest", Mode::FrameLimit, 1000.1, {false, 60}},
                    PacingCase{"LimitNotTold", Mode::FrameLimit, 0.0, {false, 60}},
                    PacingCase{"LimitAtNaN", Mode::FrameLimit, kNaN, {false, 60}},
                    PacingCase{"OffAt60", Mode::Off, 60.0, {false, 0}},
                    PacingCase{"OffNotTold", Mode::Off, 0.0, {false, 0}},
                    PacingCase{"OffAt144", Mode::Off, 144.0, {false, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The real window under the virtual display, which has no vertical sync: paced, a frame waits for the limit's time
// (the rate is not told there, so the limit is 60 or 61 a second); the time is only bounded from below, which a busy
// machine cannot break.
TEST(PacedWindow, FramesWaitForTheLimitInBothModesAndInEveryNewWindow) {
    using testing_support::GameHarness;
    constexpr int kFrames = 12;
    const auto secondsFor = [](GameHarness& harness) {
        harness.game().frame(0.f);  // the clock starts at the frame before
        const sf::Clock clock;
        for (int frame = 0; frame < kFrames; ++frame) {
            harness.game().frame(1.f / 60.f);
        }
        return clock.getElapsedTime().asSeconds();
    };
    // Each of the frames after the first waits until 1/61 s has passed since the one before.
    constexpr float kAtLeast = (kFrames - 1) / 61.f;
    for (const Mode mode : {Mode::VerticalSync, Mode::FrameLimit}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Settings settings;
        settings.framePacing = mode;
        GameHarness harness(CommandLine::Options(), settings);
        harness.game().setPaced(true);
        EXPECT_GE(secondsFor(harness), kAtLeast);
        harness.game().setFullscreen(true);
        EXPECT_GE(secondsFor(harness), kAtLeast) << "the fullscreen window";
        harness.game().setFullscreen(false);
        EXPECT_GE(secondsFor(harness), kAtLeast) << "the window made again";
    }
}

}  // namespace
