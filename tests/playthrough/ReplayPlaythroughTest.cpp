// A game recorded at one frame rate and played back at another: the steps are the same, so is the game.

#include "playthrough/Runner.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "screens/MainGame.h"
#include "screens/MainMenu.h"
#include "screens/YouWin.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

constexpr int kStepsPerSecond = 240;
constexpr int kStartButtonX = 400;
constexpr int kStartButtonY = 510;

// Passes every step on to the recorder or player, and notes where the hero is at the end of every 240th step.
class PositionTap final : public StepHook {
public:
    explicit PositionTap(StepHook& inner) : inner(inner) {}

    void beforeStep(std::uint64_t step, Input& input) override { inner.beforeStep(step, input); }
    void afterStep(std::uint64_t step, const Input& input) override {
        inner.afterStep(step, input);
        if ((step + 1) % kStepsPerSecond == 0) {
            positions.push_back(mainGame->player.getPosition());
        }
    }
    bool wantsMoreSteps() const override { return inner.wantsMoreSteps(); }

    std::vector<sf::Vector2f> positions;

private:
    StepHook& inner;
};

TEST(ReplayPlaythrough, AVictoryRecordedAtRandomFrameTimesPlaysBackTheSameAtAnotherRate) {
    Replay recorded;
    std::vector<sf::Vector2f> recordedPositions;
    std::vector<const char*> recordedScreens;
    {
        GameHarness harness;
        ReplayRecorder recorder(Replay::hashFile(MainGame::kLevelFile));
        PositionTap tap(recorder);
        harness.game().session()->stepHook = &tap;
        std::mt19937 random(5);
        std::uniform_real_distribution<float> frameTime(1.f / 500.f, 1.f / 20.f);
        Runner runner;
        bool won = false;
        harness.mouse(kStartButtonX, kStartButtonY, true);
        for (int frame = 0; frame < 20 * 60 * 60 && !(won && currentLevel == mainMenu); ++frame) {
            if (currentLevel != mainMenu) {
                harness.mouse(kStartButtonX, kStartButtonY, false);
            }
            if (currentLevel == mainGame && !mainGame->player.levelEnd) {
                runner.steer(harness);
            } else {
                harness.input().keys[KeyCode::Right] = false;
                harness.input().keys[KeyCode::Up] = false;
            }
            harness.game().frame(frameTime(random), frame % 8 == 0);
            won = won || currentLevel == youWin;
        }
        ASSERT_TRUE(won) << "the runner did not finish the level; hero at x " << mainGame->player.getPosition().x;
        ASSERT_EQ(currentLevel, mainMenu);
        recorded = recorder.finish(Session::outcome());
        recordedPositions = tap.positions;
    }
    EXPECT_EQ(recorded.outcome.screen, "main-menu");
    EXPECT_GT(recorded.steps.size(), 10u);

    GameHarness harness;
    ReplayPlayer player(recorded);
    PositionTap tap(player);
    harness.game().session()->stepHook = &tap;
    harness.game().liveInput = false;
    harness.hold(KeyCode::Left);  // live input plays no part
    bool won = false;
    for (int frame = 0; !player.finished() && frame < 30 * 60 * 144; ++frame) {
        harness.game().frame(1.f / 144.f, frame % 24 == 0);
        won = won || currentLevel == youWin;
    }
    ASSERT_TRUE(player.finished());
    EXPECT_TRUE(won);
    EXPECT_EQ(harness.game().session()->stepsRun, recorded.stepCount);
    EXPECT_EQ(Session::outcome(), recorded.outcome)
        << Replay::describe(Session::outcome()) << " vs " << Replay::describe(recorded.outcome);
    ASSERT_EQ(tap.positions.size(), recordedPositions.size());
    for (std::size_t second = 0; second < recordedPositions.size(); ++second) {
        ASSERT_EQ(tap.positions[second], recordedPositions[second]) << "after " << second + 1 << " s";
    }
}

// A short game played in the real window by X input events and recorded by the game itself: its menu click, its
// runs and jumps, a pause, a bumped block. Played back through the frame step at 60 Hz it ends as it ended.
TEST(ReplayPlaythrough, TheCommittedRecordingOfARealGamePlaysBackToItsEnd) {
    const Replay::ReadResult loaded =
        Replay::load("tests/playthrough/replays/first-steps.replay", MainGame::kLevelFile);
    ASSERT_TRUE(loaded.replay) << loaded.error;
    GameHarness harness;
    ReplayPlayer player(*loaded.replay);
    harness.game().session()->stepHook = &player;
    harness.game().liveInput = false;
    for (int frame = 0; !player.finished() && frame < 60 * 60; ++frame) {
        harness.game().frame(1.f / 60.f, frame % 10 == 0);
    }
    ASSERT_TRUE(player.finished());
    EXPECT_EQ(Replay::describe(Session::outcome()), Replay::describe(loaded.replay->outcome));
    EXPECT_EQ(mainGame->player.score, 200);  // the block's coin
}

// Runs frames of `dt` until `done` or `limit` frames.
template <class Done>
void runUntil(GameHarness& harness, float dt, int limit, Done done) {
    for (int frame = 0; frame < limit && !done(); ++frame) {
        harness.game().frame(dt, false);
    }
}

// A game on a level given on the command line, started from the menu with the gamepad's choose and restarted with
// F5 after a run: recorded through the frame step and played back at another rate, it ends where it ended. Without
// the choose the playback never leaves the menu; without the reload the hero and the clock end elsewhere.
TEST(ReplayPlaythrough, AGameStartedWithThePadAndRestartedWithF5PlaysBackTheSame) {
    CommandLine::Options options;
    options.levelFile = std::filesystem::absolute(MainGame::kLevelFile).string();  // a level F5 may read again
    Replay recorded;
    float recordedX = 0.f;
    {
        GameHarness harness(options);
        ReplayRecorder recorder(Replay::hashFile(options.levelFile));
        harness.game().session()->stepHook = &recorder;
        harness.input().padChoose = true;
        runUntil(harness, 1.f / 60.f, 60, [] { return currentLevel != mainMenu; });
        harness.input().padChoose = false;
        runUntil(harness, 1.f / 60.f, 10 * 60, [] { return currentLevel == mainGame; });
        ASSERT_EQ(currentLevel, mainGame);
        harness.hold(KeyCode::Right);
        harness.frames(90, 1.f / 60.f);
        harness.release(KeyCode::Right);
        ASSERT_GT(mainGame->player.getPosition().x, MainGame::kHeroStartX + 100.f);
        harness.hold(KeyCode::F5);
        harness.frames(1, 1.f / 60.f);
        harness.release(KeyCode::F5);
        harness.hold(KeyCode::Right);
        harness.frames(20, 1.f / 60.f);
        harness.release(KeyCode::Right);
        harness.frames(30, 1.f / 60.f);
        recorded = recorder.finish(Session::outcome());
        recordedX = mainGame->player.getPosition().x;
    }
    std::ostringstream file;
    recorded.write(file);
    for (const char* change : {" choose=1", " choose=0", " reload=1"}) {
        EXPECT_NE(file.str().find(change), std::string::npos) << change << " not recorded:\n" << file.str();
    }
    ASSERT_LT(recordedX, MainGame::kHeroStartX + 100.f) << "F5 did not restart the level";

    GameHarness harness(options);
    ReplayPlayer player(recorded);
    harness.game().session()->stepHook = &player;
    harness.game().liveInput = false;
    runUntil(harness, 1.f / 144.f, 60 * 144, [&player] { return player.finished(); });
    ASSERT_TRUE(player.finished());
    EXPECT_EQ(Replay::describe(Session::outcome()), Replay::describe(recorded.outcome));
    EXPECT_EQ(mainGame->player.getPosition().x, recordedX);
}

// The same presses at the same steps, played by a 60 Hz display at `gameSpeed` percent: the recording, and the
// frames it took.
struct SpeedRecording {
    Replay replay;
    int frames = 0;
};

SpeedRecording recordAtSpeed(int gameSpeed) {
    Settings settings;
    settings.gameSpeed = gameSpeed;
    GameHarness harness(CommandLine::Options(), settings);
    ReplayRecorder recorder(Replay::hashFile(MainGame::kLevelFile));
    recorder.gameSpeed = gameSpeed;
    Session& session = *harness.game().session();
    session.stepHook = &recorder;
    // Every step a multiple of four, where the frames of both speeds end.
    const struct {
        std::uint64_t step;
        void (*change)(GameHarness&);
    } script[] = {
        {0, [](GameHarness& h) { h.input().padChoose = true; }},
        {40, [](GameHarness& h) { h.input().padChoose = false; }},
        {1200, [](GameHarness& h) { h.hold(KeyCode::Right); }},
        {1600, [](GameHarness& h) { h.hold(KeyCode::Up); }},
        {1640, [](GameHarness& h) { h.release(KeyCode::Up); }},
        {2000, [](GameHarness& h) { h.release(KeyCode::Right); }},
    };
    constexpr std::uint64_t kEnd = 2400;
    SpeedRecording recording;
    std::size_t next = 0;
    while (session.stepsRun < kEnd) {
        if (next < std::size(script) && session.stepsRun >= script[next].step) {
            EXPECT_EQ(session.stepsRun, script[next].step) << "a frame ran past the step";
            script[next++].change(harness);
        }
        harness.game().frame(1.f / 60.f, recording.frames % 30 == 0);
        ++recording.frames;
    }
    EXPECT_EQ(session.stepsRun, kEnd);
    EXPECT_EQ(currentLevel, mainGame);
    EXPECT_GT(mainGame->player.getPosition().x, MainGame::kHeroStartX + 100.f);
    recording.replay = recorder.finish(Session::outcome());
    return recording;
}

std::string withoutSpeedLine(const Replay& replay) {
    std::ostringstream text;
    replay.write(text);
    std::string file = text.str();
    const std::size_t at = file.find("\nspeed ");
    if (at != std::string::npos) {
        file.erase(at + 1, file.find('\n', at + 1) - at);
    }
    return file;
}

TEST(ReplayPlaythrough, AGameAtHalfSpeedIsTheSameStepForStepAndPlaysBackAtAnySpeed) {
    const SpeedRecording half = recordAtSpeed(50);
    const SpeedRecording full = recordAtSpeed(100);
    EXPECT_EQ(half.frames, 2 * full.frames) << "half speed runs half the steps a second";
    EXPECT_EQ(half.replay.gameSpeed, 50);
    EXPECT_EQ(full.replay.gameSpeed, 100);
    EXPECT_EQ(withoutSpeedLine(half.replay), withoutSpeedLine(full.replay));
    EXPECT_NE(withoutSpeedLine(half.replay).find("\n1200 right=1"), std::string::npos) << withoutSpeedLine(half.replay);

    for (const SpeedRecording* recording : {&half, &full}) {
        Settings settings;
        settings.gameSpeed = 70;
        GameHarness harness(CommandLine::Options(), settings);
        ReplayPlayer player(recording->replay);
        harness.game().session()->stepHook = &player;
        harness.game().liveInput = false;
        runUntil(harness, 1.f / 144.f, 60 * 144, [&player] { return player.finished(); });
        ASSERT_TRUE(player.finished());
        EXPECT_EQ(Replay::describe(Session::outcome()), Replay::describe(recording->replay.outcome));
    }
}

}  // namespace
