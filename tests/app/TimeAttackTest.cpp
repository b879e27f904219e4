// Time attack through the whole game: a run's replay, the bests it makes, the ghost, and attempts that play the
// same whatever came before them.

#include "app/BestRunCheck.h"
#include "core/Globals.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "screens/MainGame.h"
#include "screens/MainMenu.h"
#include "screens/TimeAttackResults.h"
#include "support/TestSupport.h"
#include "timeattack/PersonalBests.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// A run of the shipped level from the title's time attack button to the results screen, reaching the pole in
// kRunSteps steps; the same run started 60 steps later, which reaches it later.
constexpr const char* kRunFile = "tests/playthrough/replays/1-1-time-attack.replay";
constexpr const char* kSlowRunFile = "tests/playthrough/replays/1-1-time-attack-slow.replay";
constexpr std::uint64_t kRunSteps = 11809;

Replay load(const char* file) {
    Replay::ReadResult read = Replay::load(file, MainGame::kLevelFile);
    EXPECT_TRUE(read.replay) << read.error;
    return read.replay ? *read.replay : Replay();
}

std::string text(const Replay& replay) {
    std::ostringstream out;
    replay.write(out);
    return out.str();
}

// What a game made of a played replay: the run it handed on, if any.
struct Played {
    std::optional<Replay> kept;
    std::uint64_t runSteps = 0;
    bool newBest = false;
    Replay::Outcome outcome;
};

// Plays `replay` through a whole game, as the player's own: the finished run goes to `bests` when there is one.
// `ghost` shows the best's ghost; every `drawEvery`-th step is drawn.
Played play(const Replay& replay, PersonalBests* bests = nullptr, bool ghost = true, int drawEvery = 0,
            std::optional<std::uint64_t> bestSteps = std::nullopt, const GhostPath& bestPath = GhostPath()) {
    Played played;
    Settings settings;
    settings.ghost = ghost;
    GameHarness harness(CommandLine::Options(), settings);
    Game& game = harness.game();
    ReplayPlayer player(replay);
    game.stepHook = &player;
    game.liveInput = false;
    if (bestSteps) {
        mainGame->run.setBest(*bestSteps, bestPath);
    }
    game.keepRun = [&](std::uint64_t runSteps, const Replay& run) {
        played.kept = run;
        played.runSteps = runSteps;
        return bests != nullptr && bests->offer(BestRun{runSteps, run}, std::cerr);
    };
    while (!player.finished()) {
        game.frame(Game::kStep, drawEvery > 0 && game.stepsRun % drawEvery == 0);
    }
    played.newBest = timeAttackResults->newBest;
    played.outcome = Game::outcome();
    return played;
}

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "pellimor-time-attack-XXXXXX").string();
        path = mkdtemp(pattern.data()) != nullptr ? pattern : "";
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::string path;
};

TEST(TimeAttack, ARunPlayedThroughTheGameGivesBackItsOwnReplayWhichTheCheckAccepts) {
    const Replay run = load(kRunFile);
    const Played played = play(run);
    ASSERT_TRUE(played.kept) << "the run never reached the results screen";
    EXPECT_EQ(played.runSteps, kRunSteps);
    EXPECT_EQ(text(*played.kept), text(run));
    EXPECT_EQ(played.outcome.screen, "time-attack");

    const BestRunCheck::Result checked = BestRunCheck::check(MainGame::kLevelFile, kRunSteps, run);
    EXPECT_EQ(checked.problem, "");
    EXPECT_EQ(checked.path.steps(), kRunSteps);
}

TEST(TimeAttack, TheCheckRefusesARunThatDoesNotHoldUp) {
    const Replay run = load(kRunFile);
    Replay cutShort = run;
    cutShort.steps.resize(cutShort.steps.size() / 2);
    Replay otherLevel = run;
    otherLevel.levelHash = "0123456789abcdef";
    const struct {
        const char* name;
        const Replay& replay;
        std::uint64_t runSteps;
        const char* problem;
    } cases[] = {
        {"another version of the rules", run, kRunSteps - 1, "it reaches the pole in 11809 steps, not 11808"},
        {"cut short", cutShort, kRunSteps, "it does not reach the pole"},
        {"another level", otherLevel, kRunSteps, "recorded on another level"},
        {"not a time attack", load("tests/playthrough/replays/1-1-solved.replay"), kRunSteps,
         "it never starts a time attack"},
    };
    for (const auto& each : cases) {
        const BestRunCheck::Result checked = BestRunCheck::check(MainGame::kLevelFile, each.runSteps, each.replay);
        EXPECT_NE(checked.problem.find(each.problem), std::string::npos) << each.name << ": " << checked.problem;
        EXPECT_EQ(checked.path.steps(), 0u) << each.name;
    }
}

TEST(TimeAttack, OnlyAFasterRunReplacesTheBest) {
    TempFolder folder;
    PersonalBests bests(folder.path, Replay::hashFile(MainGame::kLevelFile));
    const Replay fast = load(kRunFile);
    const Replay slow = load(kSlowRunFile);

    const Played first = play(slow, &bests);
    EXPECT_TRUE(first.newBest) << "the first run is the best there is";
    EXPECT_EQ(first.runSteps, kRunSteps + 60);
    EXPECT_TRUE(play(fast, &bests).newBest);
    EXPECT_FALSE(play(slow, &bests).newBest);
    EXPECT_FALSE(play(fast, &bests).newBest) << "as fast is not faster";

    // The file holds the fast run, and a new session takes it after checking it through the rules.
    PersonalBests nextSession(folder.path, Replay::hashFile(MainGame::kLevelFile));
    std::ostringstream log;
    nextSession.load(
        [](const BestRun& run) { return BestRunCheck::check(MainGame::kLevelFile, run.runSteps, run.replay).problem; },
        log);
    ASSERT_TRUE(nextSession.best()) << log.str();
    EXPECT_EQ(nextSession.best()->runSteps, kRunSteps);
    EXPECT_EQ(text(nextSession.best()->replay), text(fast));
    EXPECT_EQ(log.str(), "");
}

TEST(TimeAttack, TheGhostNeverTouchesTheGame) {
    const Replay run = load(kSlowRunFile);
    const BestRunCheck::Result best = BestRunCheck::check(MainGame::kLevelFile, kRunSteps, load(kRunFile));
    ASSERT_EQ(best.problem, "");
    // Drawn every 37th step, so the ghost is drawn at all sorts of moments of the run (and under the live hero).
    constexpr int kDrawEvery = 37;
    const Played shown = play(run, nullptr, true, kDrawEvery, kRunSteps, best.path);
    const Played hidden = play(run, nullptr, false, kDrawEvery, kRunSteps, best.path);
    ASSERT_TRUE(shown.kept && hidden.kept);
    EXPECT_EQ(text(*shown.kept), text(*hidden.kept));
    EXPECT_EQ(text(*shown.kept), text(run));
    EXPECT_EQ(shown.runSteps, hidden.runSteps);
    EXPECT_TRUE(shown.outcome == hidden.outcome);
}

}  // namespace
