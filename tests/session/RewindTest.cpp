// Going back in a level with the rewind action held: the game it goes back to is the game as it was, step for
// step, and it plays on from there as a game that never went forward and back; the history's bounds; its end when
// the level's play ends; a recording with rewinds.

#include "session/RewindHistory.h"

#include "core/Globals.h"
#include "enemies/EnemyManager.h"
#include "level/GameItemsManager.h"
#include "powerups/MoveablesManager.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "screens/Lives.h"
#include "screens/MainGame.h"
#include "screens/MainMenu.h"
#include "screens/TimeUp.h"
#include "session/Session.h"
#include "support/ScopedDataHome.h"
#include "support/TemporaryFolder.h"
#include "support/TestSupport.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

constexpr std::uint64_t kSecond = SimulationStep::kStepsPerSecond;
constexpr const char* kSolvedFile = "tests/playthrough/replays/1-1-solved.replay";
constexpr const char* kRewindFile = "tests/playthrough/replays/1-1-rewind.replay";

std::uint64_t mix(std::uint64_t hash, std::uint64_t value) {
    return (hash ^ value) * 0x100000001b3ull;
}

std::uint64_t bitsOf(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

std::uint64_t mixSprite(std::uint64_t hash, const MySprite& sprite) {
    hash = mix(hash, bitsOf(sprite.getPosition().x));
    hash = mix(hash, bitsOf(sprite.getPosition().y));
    hash = mix(hash, bitsOf(sprite.velocity.x));
    hash = mix(hash, bitsOf(sprite.velocity.y));
    return mix(hash, sprite.alive ? 1u : 0u);
}

// The game at the end of a step as one number: the screen, the clocks, the hero and his tally, every sprite.
std::uint64_t fingerprint() {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    hash = mix(hash, std::hash<std::string>()(Replay::describe(Session::outcome())));
    hash = mix(hash, bitsOf(timer));
    hash = mix(hash, bitsOf(levelTime));
    hash = mixSprite(hash, mainGame->player);
    hash = mix(hash, static_cast<std::uint64_t>(mainGame->player.powerState));
    for (const auto& enemy : enemyManager->enemies) {
        hash = enemy != nullptr ? mixSprite(hash, *enemy) : mix(hash, 7);
    }
    for (const auto& moveable : moveablesManager->moveables) {
        hash = mixSprite(hash, *moveable);
    }
    for (const GameItems* item : gameItems->getItems()) {
        hash = mixSprite(hash, *item);
    }
    return hash;
}

// A player's keys at the `step`th step in the level: runs right, jumps now and then, and `seed` varies the jumps.
void drive(Input& input, std::uint64_t step, int seed = 0) {
    input.keys[KeyCode::Right] = true;
    input.keys[KeyCode::Up] = (step + static_cast<std::uint64_t>(seed) * 37) % 170 < 40;
}

void holdRewind(Session& game, bool held) {
    game.input.keys[KeyCode::Rewind] = held;
}

// A game of the shipped level with no window, its data in a folder of its own, from the title into the level.
class Rewind : public testing::Test {
protected:
    std::unique_ptr<Session> enteredGame(Settings settings = Settings()) {
        auto game = std::make_unique<Session>(nullptr, MainGame::kLevelFile, settings);
        game->input.press(Input::MenuChoose);  // "start game"
        for (std::uint64_t step = 0; step < 30 * kSecond && currentLevel != mainGame; ++step) {
            game->step();
        }
        EXPECT_EQ(currentLevel, mainGame) << "the title's start never reached the level";
        return game;
    }

    // Plays `steps` steps driven as `drive` says from the level's `from`th step, with `rewind` held or not; the
    // fingerprint after each.
    static std::vector<std::uint64_t> play(Session& game, std::uint64_t from, std::uint64_t steps, int seed = 0) {
        std::vector<std::uint64_t> trail;
        for (std::uint64_t step = from; step < from + steps; ++step) {
            drive(game.input, step, seed);
            game.step();
            trail.push_back(fingerprint());
        }
        return trail;
    }

    ScopedGlobals globals;
    TemporaryFolder data;
    ScopedDataHome home{data.path};
};

TEST_F(Rewind, GoingBackThenOnIsTheGameThatWentStraightFromThere) {
    // Back over a keyframe's step and past it, from a position on one and from one between two.
    const struct {
        std::uint64_t played;
        std::uint64_t back;
    } cases[] = {
        {3 * kSecond, kSecond + 1}, {5 * kSecond + 17, 2 * kSecond + 17}, {4 * kSecond, kSecond}, {2 * kSecond + 3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.played) + " steps played, " + std::to_string(c.back) + " back");
        const std::uint64_t at = c.played - c.back;
        std::vector<std::uint64_t> straight;
        {
            std::unique_ptr<Session> game = enteredGame();
            straight = play(*game, 0, at);
            const std::vector<std::uint64_t> after = play(*game, at, 2 * kSecond, 1);
            straight.insert(straight.end(), after.begin(), after.end());
        }
        std::unique_ptr<Session> game = enteredGame();
        const std::vector<std::uint64_t> first = play(*game, 0, c.played);
        ASSERT_EQ(std::vector<std::uint64_t>(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(at)),
                  std::vector<std::uint64_t>(straight.begin(), straight.begin() + static_cast<std::ptrdiff_t>(at)));
        const std::uint64_t stepsBefore = game->stepsRun;
        holdRewind(*game, true);
        for (std::uint64_t back = 1; back <= c.back; ++back) {
            game->step();
            ASSERT_EQ(game->history()->position(), c.played - back);
            EXPECT_TRUE(game->rewinding());
        }
        holdRewind(*game, false);
        EXPECT_EQ(game->stepsRun, stepsBefore + c.back) << "a step back is a step of the session's count";
        const std::vector<std::uint64_t> after = play(*game, at, 2 * kSecond, 1);
        EXPECT_FALSE(game->rewinding());
        ASSERT_EQ(after.size(), straight.size() - at);
        for (std::size_t step = 0; step < after.size(); ++step) {
            ASSERT_EQ(after[step], straight[at + step]) << "step " << step << " after letting go";
        }
        EXPECT_EQ(game->history()->position(), at + 2 * kSecond);
    }
}

// While the action is held the game goes back one step in each: a frame between two steps back draws the hero
// between them, from the later towards the earlier, at any part of the way.
TEST_F(Rewind, EachStepBackIsDrawnOnItsWayBack) {
    std::unique_ptr<Session> game = enteredGame();
    std::vector<float> heroX;
    for (std::uint64_t step = 0; step < 2 * kSecond; ++step) {
        drive(game->input, step);
        game->step();
        heroX.push_back(mainGame->player.getPosition().x);  // where the hero stands after the level's step
    }
    ASSERT_GT(heroX.back(), heroX.front() + 50.f) << "the hero ran";
    holdRewind(*game, true);
    constexpr std::uint64_t kBack = 30;
    for (std::uint64_t position = heroX.size() - 1; position >= heroX.size() - kBack; --position) {
        game->step();
        ASSERT_EQ(game->history()->position(), position);
        const float from = heroX[position];    // as the step back began
        const float to = heroX[position - 1];  // where it goes back to
        for (const float into : {0.f, 0.25f, 0.5f, 1.f}) {
            game->render(into);
            EXPECT_FLOAT_EQ(mainGame->heroDrawnAt.x, from + (to - from) * into) << "drawn " << into << " through";
            EXPECT_TRUE(mainGame->rewindSign);
        }
    }
    holdRewind(*game, false);
    drive(game->input, 0);
    game->step();
    game->render(0.f);
    EXPECT_FALSE(mainGame->rewindSign) << "the sign goes with the rewind";
    // The frame's start is where it went back to (position N - 30, the hero after the level's N - 31st step).
    EXPECT_FLOAT_EQ(mainGame->heroDrawnAt.x, heroX[heroX.size() - kBack - 1]) << "played on from where it went back to";
    EXPECT_EQ(game->history()->position(), heroX.size() - kBack + 1);
}

// Smooth motion off: every frame shows the step back as it ended.
TEST_F(Rewind, WithoutSmoothMotionAFrameShowsWhereTheStepWentBackTo) {
    Settings settings;
    settings.smoothMotion = false;
    std::unique_ptr<Session> game = enteredGame(settings);
    std::vector<float> heroX;
    for (std::uint64_t step = 0; step < kSecond; ++step) {
        drive(game->input, step);
        game->step();
        heroX.push_back(mainGame->player.getPosition().x);
    }
    holdRewind(*game, true);
    game->step();
    game->render(0.3f);
    EXPECT_FLOAT_EQ(mainGame->heroDrawnAt.x, heroX[heroX.size() - 2]);
}

// The hero runs into the first enemy: the death, the lives screen and the level's reset are gone back over.
TEST_F(Rewind, GoesBackOverADeathAndTheLivesScreen) {
    std::unique_ptr<Session> game = enteredGame();
    const int livesAtStart = mainGame->player.lifeCount;
    std::uint64_t step = 0;
    std::uint64_t aliveUntil = 0;
    bool sawLives = false;
    // Right alone, never a jump: the first enemy ends him.
    for (; step < 25 * kSecond && !(sawLives && currentLevel == mainGame); ++step) {
        game->input.keys[KeyCode::Right] = true;
        game->step();
        if (mainGame->player.alive && currentLevel == mainGame && !sawLives) {
            aliveUntil = step;
        }
        sawLives = sawLives || currentLevel == lives;
    }
    ASSERT_TRUE(sawLives) << "the hero never died";
    ASSERT_EQ(currentLevel, mainGame);
    ASSERT_EQ(mainGame->player.lifeCount, livesAtStart - 1);
    ASSERT_NE(game->history(), nullptr) << "the lives screen between two lives is the level's play";
    game->input.keys[KeyCode::Right] = false;
    holdRewind(*game, true);
    const std::uint64_t back = step - aliveUntil + kSecond / 2;
    for (std::uint64_t s = 0; s < back; ++s) {
        game->step();
    }
    EXPECT_EQ(game->history()->position(), step - back);
    holdRewind(*game, false);
    game->step();
    EXPECT_EQ(currentLevel, mainGame);
    EXPECT_TRUE(mainGame->player.alive) << "back before the death";
    EXPECT_EQ(mainGame->player.lifeCount, livesAtStart) << "the life lost is given back";
    EXPECT_GT(mainGame->player.getPosition().x, MainGame::kHeroStartX + 100.f) << "where he ran to, not the start";
}

// The history goes back to the level's first step at most, and never more than its 30 s; its memory is bounded.
TEST_F(Rewind, StopsAtTheLevelsStartAndAtTheOldestStepKept) {
    const Replay::ReadResult read = Replay::load(kSolvedFile, MainGame::kLevelFile);
    ASSERT_TRUE(read.replay) << read.error;
    const struct {
        std::uint64_t played;  // steps in the level
        std::uint64_t oldest;
    } cases[] = {{5 * kSecond, 0}, {40 * kSecond + 5, 10 * kSecond + 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.played) + " steps played");
        auto game = std::make_unique<Session>(nullptr, MainGame::kLevelFile);
        ReplayPlayer player(*read.replay);
        game->stepHook = &player;
        std::vector<std::uint64_t> trail;  // the game at each position of the level, from its first
        std::vector<float> heroX;
        while (player.wantsMoreSteps() && (game->history() == nullptr || game->history()->position() < c.played)) {
            game->step();
            if (game->history() != nullptr) {
                trail.push_back(fingerprint());
                heroX.push_back(mainGame->player.getPosition().x);
            }
        }
        ASSERT_EQ(trail.size(), c.played + 1);
        game->stepHook = nullptr;
        EXPECT_LE(game->history()->keyframeCount(), RewindHistory::kKeptSteps / RewindHistory::kKeyframeSteps + 2);
        EXPECT_LE(game->history()->bytes(), std::size_t{40} << 20) << "about 32 MB at the most";
        EXPECT_EQ(game->history()->oldest(), c.oldest);
        game->input = Input();
        holdRewind(*game, true);
        for (std::uint64_t step = 0; step < c.played - c.oldest + kSecond; ++step) {
            game->step();
        }
        ASSERT_EQ(game->history()->position(), c.oldest);
        // Held there, the game stands a step past it, and the frame shows the step it stopped at.
        EXPECT_EQ(fingerprint(), trail[c.oldest + 1]);
        game->render(0.6f);
        EXPECT_FLOAT_EQ(mainGame->heroDrawnAt.x, heroX[c.oldest]);
        EXPECT_TRUE(mainGame->rewindSign);
        holdRewind(*game, false);
        game->step();
        EXPECT_EQ(game->history()->position(), c.oldest + 1) << "played on from the oldest step kept";
    }
}

// The history lives while the level is played, through its deaths, and goes when the game leaves it: at the end
// screens, and at the next level of a world, where a new one starts from that level's first step.
TEST_F(Rewind, TheHistoryIsDroppedWhenThePlayOfTheLevelEnds) {
    const struct {
        const char* name;
        const char* replayFile;
        bool world;
    } cases[] = {{"the level to its end", kSolvedFile, false},
                 {"the world's first levels", "tests/playthrough/replays/world-1.replay", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Replay::ReadResult read = Replay::load(c.replayFile, MainGame::kLevelFile);
        ASSERT_TRUE(read.replay) << read.error;
        auto game = std::make_unique<Session>(nullptr, MainGame::kLevelFile);
        if (c.world) {
            std::ostringstream warnings;
            game->playWorld(World::shipped(warnings));
        }
        ReplayPlayer player(*read.replay);
        game->stepHook = &player;
        std::vector<std::string> levelsKept;
        std::uint64_t stepsInLevel = 0;
        bool leftThePlay = false;
        while (player.wantsMoreSteps() && levelsKept.size() < 3 && !(leftThePlay && currentLevel == mainMenu)) {
            game->step();
            const bool inPlay = currentLevel == mainGame || currentLevel == lives || currentLevel == timeUp;
            leftThePlay = leftThePlay || (!inPlay && !levelsKept.empty());
            const RewindHistory* history = game->history();
            if (!inPlay) {
                ASSERT_EQ(history, nullptr) << "kept on " << Session::outcome().screen;
                continue;
            }
            if (history == nullptr) {
                ASSERT_NE(currentLevel, mainGame) << "a level played without a history";
                continue;
            }
            ASSERT_EQ(history->level(), mainGame->levelFile) << "a history of another level";
            if (levelsKept.empty() || levelsKept.back() != history->level()) {
                levelsKept.push_back(history->level());
                stepsInLevel = 0;
            }
            ++stepsInLevel;
            ASSERT_EQ(history->newest(), stepsInLevel - 1) << "counted from the level's first step";
        }
        if (c.world) {
            EXPECT_GE(levelsKept.size(), 3u) << "the world went on to other levels";
        } else {
            EXPECT_TRUE(leftThePlay) << "the recording ends on the victory screen";
            EXPECT_EQ(levelsKept.size(), 1u);
        }
    }
}

// With the setting off, or in a time attack, the action does nothing: the game goes on as if it were not held.
TEST_F(Rewind, OffInTheOptionsOrInATimeAttackTheActionDoesNothing) {
    std::vector<std::uint64_t> unheld;
    {
        std::unique_ptr<Session> game = enteredGame();
        unheld = play(*game, 0, 3 * kSecond);
    }
    Settings off;
    off.rewind = false;
    std::unique_ptr<Session> game = enteredGame(off);
    EXPECT_EQ(game->history(), nullptr) << "no history is kept with the setting off";
    std::vector<std::uint64_t> held = play(*game, 0, 2 * kSecond);
    holdRewind(*game, true);
    std::vector<std::uint64_t> more = play(*game, 2 * kSecond, kSecond);
    held.insert(held.end(), more.begin(), more.end());
    EXPECT_EQ(held, unheld);
    EXPECT_FALSE(game->rewinding());
    game.reset();

    // Turned off in the middle of a level, the history goes at once.
    game = enteredGame();
    play(*game, 0, kSecond);
    ASSERT_NE(game->history(), nullptr);
    game->settings.rewind = false;
    holdRewind(*game, true);
    const float heroX = mainGame->player.getPosition().x;
    play(*game, kSecond, 10);
    EXPECT_EQ(game->history(), nullptr);
    EXPECT_GT(mainGame->player.getPosition().x, heroX) << "held, it still ran on";
    game.reset();

    // A time attack keeps no history, and its run goes on with the action held as with nothing held.
    const Replay::ReadResult read =
        Replay::load("tests/playthrough/replays/1-1-time-attack.replay", MainGame::kLevelFile);
    ASSERT_TRUE(read.replay) << read.error;
    std::vector<std::uint64_t> trails[2];
    game.reset();
    for (const bool rewind : {false, true}) {
        game.reset();  // one game on a thread at a time
        game = std::make_unique<Session>(nullptr, MainGame::kLevelFile);
        ReplayPlayer player(*read.replay);
        game->stepHook = &player;
        for (std::uint64_t step = 0; step < 20 * kSecond && player.wantsMoreSteps(); ++step) {
            game->step();
            ASSERT_EQ(game->history(), nullptr);
        }
        ASSERT_TRUE(mainGame->timeAttack);
        game->stepHook = nullptr;
        holdRewind(*game, rewind);
        trails[rewind ? 1 : 0] = play(*game, 0, kSecond);
        EXPECT_EQ(game->history(), nullptr);
        EXPECT_FALSE(game->rewinding());
    }
    EXPECT_EQ(trails[1], trails[0]);
}

// A pause in the history is gone over at once: going back shows the game in play, never its pause menu, and the
// steps paused cost no steps back.
TEST_F(Rewind, GoesBackOverAPauseWithoutShowingIt) {
    std::unique_ptr<Session> game = enteredGame();
    play(*game, 0, kSecond);
    const std::uint64_t beforePause = game->history()->position();
    game->input.press(Input::Pause);
    game->step();
    ASSERT_TRUE(mainGame->paused);
    for (int step = 0; step < 200; ++step) {
        game->step();
    }
    game->input.press(Input::Pause);
    game->step();
    ASSERT_FALSE(mainGame->paused);
    play(*game, kSecond, kSecond / 2);
    const std::uint64_t played = game->history()->position();
    ASSERT_EQ(played, beforePause + 202 + kSecond / 2);
    holdRewind(*game, true);
    std::uint64_t stepsBack = 0;
    while (game->history()->position() > beforePause - kSecond / 2) {
        game->step();
        ++stepsBack;
        ASSERT_FALSE(mainGame->paused) << "drawn paused " << stepsBack << " steps back";
        ASSERT_LT(stepsBack, kSecond * 2) << "it never got back past the pause";
    }
    // Half a second back to the unpause, one step over the pause to the step before it, half a second less one.
    EXPECT_EQ(stepsBack, kSecond) << "the paused steps took no steps back";
}

// A game recorded while it went back plays back the same: the playing goes back over the same steps in the same
// history. Recorded here: into the first enemy, back over the death, a jump, on again; and the committed one.
TEST_F(Rewind, ARecordingThatWentBackPlaysBackAsItWasPlayed) {
    const auto script = [](std::uint64_t step, Input& input) {
        // Into the enemy, then, a while after the death, back for 8 s; then run on with jumps.
        input.keys[KeyCode::Rewind] = step >= 12 * kSecond && step < 20 * kSecond;
        input.keys[KeyCode::Right] = !input.keys[KeyCode::Rewind];
        input.keys[KeyCode::Up] = step >= 20 * kSecond && step % 170 < 40;
    };
    constexpr std::uint64_t kSteps = 30 * kSecond;
    Replay recorded;
    std::vector<std::uint64_t> trail;
    int livesLost = 0;
    {
        auto game = std::make_unique<Session>(nullptr, MainGame::kLevelFile);
        ReplayRecorder recorder(Replay::hashFile(MainGame::kLevelFile));
        game->stepHook = &recorder;
        game->input.press(Input::MenuChoose);
        int lifeCount = mainGame->player.lifeCount;
        for (std::uint64_t step = 0; step < kSteps; ++step) {
            script(step, game->input);
            game->step();
            trail.push_back(fingerprint());
            livesLost += mainGame->player.lifeCount < lifeCount ? 1 : 0;
            lifeCount = mainGame->player.lifeCount;
        }
        recorded = recorder.finish(Session::outcome());
    }
    ASSERT_GE(livesLost, 1) << "the recording has a death to go back over";
    std::ostringstream text;
    recorded.write(text);
    EXPECT_EQ(text.str().rfind("pellimor-replay 4\n", 0), 0u) << "a replay with rewinds is of version 4";
    EXPECT_NE(text.str().find(" rewind=1"), std::string::npos);
    std::istringstream in(text.str());
    const Replay::ReadResult read = Replay::read(in);
    ASSERT_TRUE(read.replay) << read.error;

    auto game = std::make_unique<Session>(nullptr, MainGame::kLevelFile);
    ReplayPlayer player(*read.replay);
    game->stepHook = &player;
    std::vector<std::uint64_t> played;
    while (player.wantsMoreSteps()) {
        game->step();
        played.push_back(fingerprint());
    }
    EXPECT_EQ(played, trail);
    EXPECT_EQ(Session::outcome(), recorded.outcome) << Replay::describe(Session::outcome());
}

TEST_F(Rewind, TheCommittedRecordingWithRewindsEndsAsRecorded) {
    const Replay::ReadResult read = Replay::load(kRewindFile, MainGame::kLevelFile);
    ASSERT_TRUE(read.replay) << read.error;
    int rewinds = 0;
    for (const Replay::Step& step : read.replay->steps) {
        for (const Replay::Change& change : step.changes) {
            rewinds += change.field == Replay::Field::Rewind && change.value == 1 ? 1 : 0;
        }
    }
    EXPECT_GE(rewinds, 2) << "it goes back more than once";
    auto game = std::make_unique<Session>(nullptr, MainGame::kLevelFile);
    ReplayPlayer player(*read.replay);
    std::uint64_t stepsBack = 0;
    game->stepHook = &player;
    while (player.wantsMoreSteps()) {
        game->step();
        stepsBack += game->rewinding() ? 1 : 0;
    }
    EXPECT_GT(stepsBack, 2 * kSecond);
    EXPECT_EQ(game->stepsRun, read.replay->stepCount);
    EXPECT_EQ(Session::outcome(), read.replay->outcome)
        << Replay::describe(Session::outcome()) << " vs " << Replay::describe(read.replay->outcome);
}

}  // namespace
