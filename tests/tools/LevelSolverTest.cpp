#include "solver/LevelSolver.h"

#include "core/Assists.h"
#include "core/Globals.h"
#include "level/LevelFixture.h"
#include "levelsource/LevelImageWriter.h"
#include "levelsource/LevelSource.h"
#include "screens/MainGame.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

// The fixture levels: small sources beside this test, each with one thing in the hero's way near the start.
const std::string kFixtures = std::string(PELLIMOR_SOURCE_DIR) + "/tests/tools/solve/";
// Generous: each search ends in a few seconds on a quiet machine; the budget only keeps a broken search from
// running on.
constexpr double kBudgetSeconds = 300.0;
// A level with no way through is searched to its end long before the budget: its places run out, not the clock.
constexpr double kNoWaySeconds = 10.0;

// A fixture source built into a level image in a private temporary folder, removed when the test ends.
class BuiltLevel {
public:
    explicit BuiltLevel(const std::string& name) {
        char pattern[] = "/tmp/pellimor-solve-XXXXXX";
        directory = mkdtemp(pattern);
        path = directory + "/" + name + ".png";
        std::ifstream source(kFixtures + name + ".level");
        std::string error;
        EXPECT_TRUE(LevelImageWriter::save(LevelSource::parse(source), path, error)) << name << ": " << error;
    }
    ~BuiltLevel() {
        std::remove(path.c_str());
        rmdir(directory.c_str());
    }
    std::string directory;
    std::string path;
};

int columnOf(float x) {
    return static_cast<int>(std::floor(x / float(LevelSource::kCellSize)));
}

struct Finishable {
    const char* level;
};

class FinishableLevel : public ::testing::TestWithParam<Finishable> {};

// The way found reaches the pole, and played back from the menu through the game's rules it ends as recorded.
TEST_P(FinishableLevel, IsSolvedWithAReplayThatReachesThePole) {
    level_fixture::keepGraphicsContext();
    const BuiltLevel level(GetParam().level);
    const LevelSolver::Result result = LevelSolver::solve(level.path, kBudgetSeconds);
    ASSERT_TRUE(result.error.empty()) << result.error;
    ASSERT_TRUE(result.found);
    EXPECT_GT(result.poleSteps, 0u);
    EXPECT_EQ(result.replay.outcome.screen, "you-win");
    EXPECT_GT(result.peakKilobytes, 0u);

    Replay::Outcome outcome;
    bool reachedPole = false;
    const auto path = LevelSolver::play(level.path, result.replay, outcome, reachedPole);
    EXPECT_TRUE(reachedPole);
    EXPECT_EQ(outcome, result.replay.outcome);
    ASSERT_FALSE(path.empty());
    EXPECT_NEAR(path.front().x, MainGame::kHeroStartX, float(LevelSource::kCellSize));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FinishableLevel,
                         ::testing::Values(Finishable{"pit"}, Finishable{"pipe"}, Finishable{"enemy"}),
                         [](const auto& info) { return std::string(info.param.level); });

struct Unfinishable {
    const char* level;
    int column;  // where the attempts end: over the pit, at the wall's foot, past the ground's end
};

class UnfinishableLevel : public ::testing::TestWithParam<Unfinishable> {};

// The whole reachable level is searched before the budget ends, and the report names where attempts stop.
TEST_P(UnfinishableLevel, IsSearchedToTheEndAndReportsWhereAttemptsStop) {
    level_fixture::keepGraphicsContext();
    const BuiltLevel level(GetParam().level);
    const LevelSolver::Result result = LevelSolver::solve(level.path, kBudgetSeconds);
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_FALSE(result.found);
    EXPECT_FALSE(result.outOfTime);
    EXPECT_LT(result.seconds, kNoWaySeconds);
    EXPECT_EQ(columnOf(result.furthest.x), GetParam().column) << "x " << result.furthest.x;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, UnfinishableLevel,
                         ::testing::Values(Unfinishable{"wide-pit", 9}, Unfinishable{"high-wall", 4},
                                           Unfinishable{"no-pole", 10}),
                         [](const auto& info) {
                             std::string name = info.param.level;
                             for (char& c : name) {
                                 c = c == '-' ? '_' : c;
                             }
                             return name;
                         });

std::string replayText(const Replay& replay) {
    std::ostringstream text;
    replay.write(text);
    return text.str();
}

// The hero of every fixture starts in the air: running right, standing and running left are the first moves worth
// trying, each searched on its own.
constexpr int kFirstMoves = 3;

// The way found is the first in the search's own order whatever the number of workers and whichever of them
// finishes first: one worker, two sharing the three first moves, and one for each give the same replay.
TEST(LevelSolverTest, TheSameLevelGivesTheSameReplayOnAnyNumberOfWorkers) {
    level_fixture::keepGraphicsContext();
    for (const char* name : {"pit", "enemy"}) {
        SCOPED_TRACE(name);
        const BuiltLevel level(name);
        const LevelSolver::Result alone = LevelSolver::solve(level.path, kBudgetSeconds, 1);
        ASSERT_TRUE(alone.found) << alone.error;
        EXPECT_EQ(alone.workers, 1);
        for (int workers : {2, 6}) {
            const LevelSolver::Result together = LevelSolver::solve(level.path, kBudgetSeconds, workers);
            ASSERT_TRUE(together.found) << workers << " workers: " << together.error;
            EXPECT_EQ(together.workers, std::min(workers, kFirstMoves));
            EXPECT_EQ(replayText(together.replay), replayText(alone.replay)) << workers << " workers";
            EXPECT_EQ(together.poleSteps, alone.poleSteps) << workers << " workers";
        }
    }
}

// The first move searched first in order is held back until a later one has found its way: the way found is
// still the first one's, as on one worker, not the one found first by the clock.
TEST(LevelSolverTest, TheWayFoundIsTheFirstInOrderNotTheFirstInTime) {
    level_fixture::keepGraphicsContext();
    const BuiltLevel level("pit");
    const LevelSolver::Result alone = LevelSolver::solve(level.path, kBudgetSeconds, 1);
    ASSERT_TRUE(alone.found) << alone.error;
    std::mutex mutex;
    std::condition_variable changed;
    bool laterFound = false;
    LevelSolver::Watch watch;
    watch.starting = [&](int firstMove) {
        if (firstMove == 0) {
            std::unique_lock<std::mutex> lock(mutex);
            // Bounded: a search in which no later first move finds a way fails the test below, not by hanging.
            changed.wait_for(lock, std::chrono::seconds(60), [&] { return laterFound; });
        }
    };
    watch.ended = [&](int firstMove, bool found) {
        if (firstMove > 0 && found) {
            std::lock_guard<std::mutex> lock(mutex);
            laterFound = true;
            changed.notify_all();
        }
    };
    const LevelSolver::Result held = LevelSolver::solve(level.path, kBudgetSeconds, kFirstMoves, watch);
    ASSERT_TRUE(held.found) << held.error;
    EXPECT_TRUE(laterFound);
    EXPECT_EQ(replayText(held.replay), replayText(alone.replay));
    EXPECT_EQ(held.poleSteps, alone.poleSteps);
}

// Asked for more workers than there are first moves worth trying, or for every core, the search sizes itself.
TEST(LevelSolverTest, TheWorkersAreTheCoresAvailableAtMostOnePerFirstMove) {
    level_fixture::keepGraphicsContext();
    const BuiltLevel level("pit");
    EXPECT_EQ(LevelSolver::solve(level.path, kBudgetSeconds, 40).workers, kFirstMoves);
    EXPECT_EQ(LevelSolver::solve(level.path, kBudgetSeconds).workers,
              std::min(LevelSolver::coresAvailable(), kFirstMoves));
}

// The cores counted are those this process may run on, not the machine's.
TEST(LevelSolverTest, CoresAvailableFollowsTheAffinityMask) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    EXPECT_EQ(LevelSolver::coresAvailable(), CPU_COUNT(&all));
    int first = 0;
    while (!CPU_ISSET(first, &all)) {
        ++first;
    }
    // A thread of its own narrows only itself: the test's other threads keep their cores.
    int narrowed = 0;
    std::thread([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        if (sched_setaffinity(0, sizeof(one), &one) == 0) {
            narrowed = LevelSolver::coresAvailable();
        }
    }).join();
    EXPECT_EQ(narrowed, 1);
}

// The budget cuts a long search off: it ends not found, out of time, soon after the budget.
TEST(LevelSolverTest, TheBudgetCutsTheSearchOff) {
    level_fixture::keepGraphicsContext();
    const std::string level = kFixtures + "long-field.level";
    constexpr double kBudget = 0.5;
    for (int workers : {1, 3}) {
        SCOPED_TRACE(workers);
        const LevelSolver::Result result = LevelSolver::solve(level, kBudget, workers);
        ASSERT_TRUE(result.error.empty()) << result.error;
        EXPECT_FALSE(result.found);
        EXPECT_TRUE(result.outOfTime);
        EXPECT_GE(result.seconds, kBudget);
        // Each worker sees the clock between two moves: the search ends well within a second of it.
        EXPECT_LT(result.seconds, kBudget + 1.0);
        EXPECT_GT(result.movesTried, 0u);
    }
}

// The committed proof for the shipped level (made by ./bench.sh's search) still plays to the pole.
TEST(LevelSolverTest, ShippedLevelProofPlaysToThePole) {
    level_fixture::keepGraphicsContext();
    Replay::ReadResult loaded = Replay::load(
        std::string(PELLIMOR_SOURCE_DIR) + "/tests/playthrough/replays/1-1-solved.replay", MainGame::kLevelFile);
    ASSERT_TRUE(loaded.replay) << loaded.error;
    Replay::Outcome outcome;
    bool reachedPole = false;
    LevelSolver::play(MainGame::kLevelFile, *loaded.replay, outcome, reachedPole);
    EXPECT_TRUE(reachedPole);
    EXPECT_EQ(outcome, loaded.replay->outcome);
    EXPECT_EQ(outcome.screen, "you-win");
}

// The help a player chose in the game on this thread is the player's own: every game the solver plays, the one it
// builds on this thread among them, starts from the rules as designed, and the way it finds is the designed way.
TEST(LevelSolverTest, PlaysTheDesignedRulesWhateverHelpThisThreadsGameHad) {
    level_fixture::keepGraphicsContext();
    const BuiltLevel level("pit");
    const LevelSolver::Result designedWay = LevelSolver::solve(level.path, kBudgetSeconds, 2);
    ASSERT_TRUE(designedWay.found);

    std::mutex seenMutex;
    std::vector<Assists> seen;
    LevelSolver::Watch watch;
    watch.starting = [&](int) {
        std::lock_guard<std::mutex> lock(seenMutex);
        seen.push_back(gameState.assists);
    };
    gameState.assists.invincible = true;
    gameState.assists.endlessLives = true;
    gameState.assists.ledgeGraceSteps = Assists::kMaxGraceSteps;
    gameState.assists.landingGraceSteps = Assists::kMaxGraceSteps;
    const LevelSolver::Result way = LevelSolver::solve(level.path, kBudgetSeconds, 2, watch);
    gameState.assists = Assists();

    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kFirstMoves));
    for (const Assists& assists : seen) {
        EXPECT_TRUE(assists.designed());
    }
    EXPECT_EQ(replayText(way.replay), replayText(designedWay.replay));
}

}  // namespace
