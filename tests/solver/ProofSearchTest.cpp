// The editor's proof in a child process: the game's own binary in its --solve mode, read through a pipe. A finishable
// level gives a way and the hero's path, one with no way gives the column the attempts end in, and the child's line
// is read as it says.

#include "solver/ProofSearch.h"

#include "levelsource/LevelSource.h"
#include "screens/MainGame.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

using testing_support::TemporaryFolder;

namespace {

// The folder ends in a slash because a level's name and ".level" are appended to it directly.
const std::string kFixtures = std::string(PELLIMOR_SOURCE_DIR) + "/tests/tools/solve/";

// Rounds down rather than toward zero, so an x just left of the level's edge gives column -1,
// where the bare cast would give 0.
int columnOf(float x) {
    return static_cast<int>(std::floor(x / float(LevelSource::kCellSize)));
}

// One level and the answer expected for it. The column is compared only when the state is not
// Found, so the 0 in the "pit" row is a filler.
struct Search {
    const char* level;
    ProofSearch::State state;
    int column;  // Stuck: where the attempts end
};

class ProofSearchOfLevel : public ::testing::TestWithParam<Search> {};

// start() returns while the state is still Searching, and finish() brings the final state, so the
// results are read only after it.
TEST_P(ProofSearchOfLevel, TheChildSaysWhatTheSearchFound) {
    // Declared before the search so that it is destroyed after it: the folder that takes the
    // replay outlives the object that was told to write there.
    TemporaryFolder temporary;
    ProofSearch search;
    ASSERT_TRUE(search.start(PELLIMOR_GAME_BINARY, kFixtures + GetParam().level + ".level",
                             (temporary.path / "proof.replay").string()));
    EXPECT_EQ(search.state, ProofSearch::State::Searching);
    search.finish();
    // An assertion, not an expectation: the checks below are chosen by the expected state and
    // would mislead if the search had ended in another one. The error text is printed to show why.
    ASSERT_EQ(search.state, GetParam().state) << search.error;
    EXPECT_GT(search.seconds, 0.0);
    if (GetParam().state == ProofSearch::State::Found) {
        EXPECT_GT(search.poleSteps, 0u);
        // Must stop the test on an empty path, since front() and back() below are undefined on
        // one.
        ASSERT_FALSE(search.path.empty());
        EXPECT_NEAR(search.path.front().x, MainGame::kHeroStartX, float(LevelSource::kCellSize));
        EXPECT_GT(search.path.back().x, search.path.front().x);
        EXPECT_TRUE(std::ifstream((temporary.path / "proof.replay").string()).good());
    } else {
        EXPECT_TRUE(search.path.empty());
        // Compares whole columns, so the exact x where the attempts end may shift within a cell.
        // The raw x is printed on a mismatch.
        EXPECT_EQ(columnOf(search.furthest.x), GetParam().column) << search.furthest.x;
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ProofSearchOfLevel,
                         ::testing::Values(Search{"pit", ProofSearch::State::Found, 0},
                                           Search{"high-wall", ProofSearch::State::Stuck, 4}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so "high-wall" becomes "high_wall".
                             std::string name = info.param.level;
                             for (char& c : name) {
                                 c = c == '-' ? '_' : c;
                             }
                             return name;
                         });

// The two failures show at different moments. A binary that cannot run makes start() itself return
// false, while a missing level lets the child start and shows only after finish(). The same object
// is used for both, so a failed start must not prevent the next one.
TEST(ProofSearch, ABinaryThatCannotStartAndAMissingLevelAreFailuresWithAReason) {
    TemporaryFolder temporary;
    ProofSearch search;
    EXPECT_FALSE(search.start((temporary.path / "no-such-game").string(), kFixtures + "pit.level",
                              (temporary.path / "proof.replay").string()));
    EXPECT_EQ(search.state, ProofSearch::State::Failed);
    EXPECT_NE(search.error.find("cannot start"), std::string::npos);

    ASSERT_TRUE(search.start(PELLIMOR_GAME_BINARY, (temporary.path / "missing.level").string(),
                             (temporary.path / "proof.replay").string()));
    search.finish();
    EXPECT_EQ(search.state, ProofSearch::State::Failed);
    EXPECT_FALSE(search.error.empty());
}

TEST(ProofSearch, ACancelEndsTheSearchAndItsCopies) {
    TemporaryFolder temporary;
    ProofSearch search;
    ASSERT_TRUE(search.start(PELLIMOR_GAME_BINARY, std::string(PELLIMOR_SOURCE_DIR) + "/tools/level/1-1.level",
                             (temporary.path / "proof.replay").string()));
    search.cancel();
    EXPECT_EQ(search.state, ProofSearch::State::Idle);
    // A poll after the cancel must find nothing left to report, or the state would leave Idle
    // again.
    search.poll();
    EXPECT_EQ(search.state, ProofSearch::State::Idle);
}

// Feeds lines straight to readLine(), with no child process. A bare "stuck here" has the right
// first word but no numbers, so it is reported whole as an unknown message.
TEST(ProofSearch, ReadsTheChildsLine) {
    const struct {
        const char* line;
        ProofSearch::State state;
        const char* error;
    } cases[] = {
        {"stuck 480.5 650 2.5", ProofSearch::State::Stuck, ""},
        {"error the game did not reach the level", ProofSearch::State::Failed, "the game did not reach the level"},
        {"", ProofSearch::State::Failed, "the search ended without a word"},
        {"stuck here", ProofSearch::State::Failed, "the search said: stuck here"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ProofSearch search;
        search.readLine(c.line, "");
        EXPECT_EQ(search.state, c.state);
        EXPECT_EQ(search.error, c.error);
    }
    // The numbers are the furthest x, the furthest y and the seconds, in that order. 480.5, 650
    // and 2.5 are exact in binary, so the position can be compared for equality.
    ProofSearch stuck;
    stuck.readLine("stuck 480.5 650 2.5", "");
    EXPECT_EQ(stuck.furthest, sf::Vector2f(480.5f, 650.f));
    EXPECT_DOUBLE_EQ(stuck.seconds, 2.5);
}

}  // namespace
