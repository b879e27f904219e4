#include "solver/LevelSolver.h"

#include "level/LevelFixture.h"
#include "levelsource/LevelImageWriter.h"
#include "levelsource/LevelSource.h"
#include "screens/MainGame.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The fixture levels: small sources beside this test, each with one thing in the hero's way near the start.
const std::string kFixtures = std::string(PELLIMOR_SOURCE_DIR) + "/tests/tools/solve/";
// Generous: each search ends in a few seconds on a quiet machine; the budget only keeps a broken search from
// running on.
constexpr double kBudgetSeconds = 300.0;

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

// The same level and budget give the same replay, move for move.
TEST(LevelSolverTest, SameLevelGivesTheSameReplay) {
    level_fixture::keepGraphicsContext();
    const BuiltLevel level("pit");
    const LevelSolver::Result first = LevelSolver::solve(level.path, kBudgetSeconds);
    const LevelSolver::Result second = LevelSolver::solve(level.path, kBudgetSeconds);
    ASSERT_TRUE(first.found);
    std::ostringstream a;
    std::ostringstream b;
    first.replay.write(a);
    second.replay.write(b);
    EXPECT_EQ(a.str(), b.str());
}

// Stand-ins for the process calls the search copies the game with.
pid_t forkThatFails() {
    errno = EAGAIN;
    return -1;
}

// Every wait is interrupted once by a signal before it goes through, as the tool's own signal handling may.
pid_t waitInterruptedOnce(pid_t child, int* status, int options) {
    static bool interrupted = false;  // each process of the search has its own
    interrupted = !interrupted;
    if (interrupted) {
        errno = EINTR;
        return -1;
    }
    return ::waitpid(child, status, options);
}

// The copy ends, but the wait says it cannot wait for it.
pid_t waitThatFails(pid_t child, int* status, int options) {
    ::waitpid(child, status, options);
    errno = ECHILD;
    return -1;
}

// A wait cut short by a signal is waited again: the search finds the same way as one never interrupted.
TEST(LevelSolverTest, AnInterruptedWaitIsWaitedAgain) {
    level_fixture::keepGraphicsContext();
    const BuiltLevel level("pit");
    const LevelSolver::Result plain = LevelSolver::solve(level.path, kBudgetSeconds);
    const LevelSolver::Result interrupted =
        LevelSolver::solve(level.path, kBudgetSeconds, {::fork, waitInterruptedOnce});
    ASSERT_TRUE(plain.found);
    ASSERT_TRUE(interrupted.error.empty()) << interrupted.error;
    ASSERT_TRUE(interrupted.found);
    std::ostringstream a;
    std::ostringstream b;
    plain.replay.write(a);
    interrupted.replay.write(b);
    EXPECT_EQ(a.str(), b.str());
    EXPECT_EQ(interrupted.movesTried, plain.movesTried);
}

// A copy that cannot be started or waited for ends the search with that error, not as if the budget ran out.
TEST(LevelSolverTest, AFailedForkOrWaitIsAnErrorOfItsOwn) {
    level_fixture::keepGraphicsContext();
    const BuiltLevel level("pit");
    const struct {
        LevelSolver::ProcessCalls calls;
        std::string error;
    } cases[] = {
        {{forkThatFails, ::waitpid}, std::string("cannot start a copy of the game: ") + std::strerror(EAGAIN)},
        {{::fork, waitThatFails}, std::string("cannot wait for a copy of the game: ") + std::strerror(ECHILD)},
    };
    for (const auto& c : cases) {
        const LevelSolver::Result result = LevelSolver::solve(level.path, kBudgetSeconds, c.calls);
        EXPECT_EQ(result.error, c.error);
        EXPECT_FALSE(result.found) << c.error;
        EXPECT_FALSE(result.outOfTime) << c.error;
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

}  // namespace
