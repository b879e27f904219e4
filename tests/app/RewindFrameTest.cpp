// The rewind in the shown game, through the frame step: the key held goes back one step for each step the frames
// run, at any frame rate and through a stall, draws the hero on his way back frame after frame, holds the music,
// and lets the game play on from where it went back to.

#include "audio/AudioManager.h"
#include "core/Globals.h"
#include "screens/MainGame.h"
#include "session/Session.h"
#include "support/ScopedDataHome.h"
#include "support/TemporaryFolder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <SFML/Window/Keyboard.hpp>

#include <cmath>
#include <cstdint>
#include <ostream>

using testing_support::GameHarness;
using testing_support::musicPlaying;
using testing_support::ScopedDataHome;
using testing_support::TemporaryFolder;

namespace {

constexpr float kFrame60 = 1.f / 60.f;
constexpr float kStall = 0.25f;  // one frame this long, a quarter of a second the machine was away

struct Rate {
    const char* name;
    float frameTime;
    bool stall;  // one long frame in the middle of the rewind
    friend void PrintTo(const Rate& c, std::ostream* os) { *os << c.name; }
};

class RewindFrames : public testing::TestWithParam<Rate> {};

// Runs whole frames for `seconds` of the player's time, drawing each, and calls `each` after every frame.
template <class Each>
void run(GameHarness& harness, float frameTime, float seconds, Each each) {
    const int frames = static_cast<int>(std::lround(seconds / frameTime));
    for (int frame = 0; frame < frames; ++frame) {
        harness.game().frame(frameTime, true);
        each();
    }
}

TEST_P(RewindFrames, TheKeyGoesBackAStepForEachStepAndPlaysOnFromThere) {
    const Rate& c = GetParam();
    TemporaryFolder folder;
    ScopedDataHome home(folder.path);
    GameHarness harness;
    Session& session = *harness.game().session();
    ASSERT_TRUE(session.canSnapshot()) << "the shown game can be copied";
    harness.hold(sf::Keyboard::Enter);  // "start game"
    harness.frames(1, kFrame60);
    harness.release(sf::Keyboard::Enter);
    for (int frame = 0; frame < 60 * 20 && currentLevel != mainGame; ++frame) {
        harness.frames(1, kFrame60);
    }
    ASSERT_EQ(currentLevel, mainGame);
    harness.hold(sf::Keyboard::Right);
    harness.frames(3 * 60, kFrame60);  // well before the first enemy
    harness.release(sf::Keyboard::Right);
    harness.frames(1, kFrame60);
    ASSERT_NE(session.history(), nullptr);
    ASSERT_TRUE(musicPlaying());

    const std::uint64_t position = session.history()->position();
    const std::uint64_t steps = session.stepsRun;
    harness.hold(sf::Keyboard::LShift);  // the rewind's key
    float drawnBefore = mainGame->heroDrawnAt.x;
    int frames = 0;
    const auto goingBack = [&] {
        ++frames;
        EXPECT_EQ(session.history()->position(), position - (session.stepsRun - steps)) << "frame " << frames;
        EXPECT_LE(mainGame->heroDrawnAt.x, drawnBefore) << "drawn on his way back, frame " << frames;
        EXPECT_TRUE(mainGame->rewindSign);
        drawnBefore = mainGame->heroDrawnAt.x;
    };
    run(harness, c.frameTime, 0.5f, goingBack);
    if (c.stall) {
        harness.game().frame(kStall, true);
        goingBack();
    }
    run(harness, c.frameTime, 0.5f, goingBack);
    EXPECT_FALSE(musicPlaying()) << "the music is held while the game goes back";
    const std::uint64_t back = session.stepsRun - steps;
    const std::uint64_t expectedBack =
        std::uint64_t{SimulationStep::kStepsPerSecond} + (c.stall ? static_cast<std::uint64_t>(kStall * 240.f) : 0u);
    EXPECT_NEAR(static_cast<double>(back), static_cast<double>(expectedBack), 2.0) << "one step back a step";
    EXPECT_EQ(session.history()->position(), position - back);
    harness.release(sf::Keyboard::LShift);

    const std::uint64_t releasedAt = session.stepsRun;
    run(harness, c.frameTime, 0.25f, [] {});
    EXPECT_FALSE(mainGame->rewindSign);
    EXPECT_TRUE(musicPlaying()) << "the music plays on with the game";
    EXPECT_EQ(session.history()->position(), position - back + (session.stepsRun - releasedAt));
}

INSTANTIATE_TEST_SUITE_P(Rates, RewindFrames,
                         testing::Values(Rate{"At30Hz", 1.f / 30.f, false}, Rate{"At60Hz", kFrame60, false},
                                         Rate{"At144Hz", 1.f / 144.f, false}, Rate{"At60HzWithAStall", kFrame60, true}),
                         [](const testing::TestParamInfo<Rate>& info) { return std::string(info.param.name); });

}  // namespace
