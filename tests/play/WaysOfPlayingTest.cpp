// What each way of playing leads to at a death, at the level's end, at a restart and at a quit: the screen that
// comes next, what becomes of the lives, coins and score, and the level played next.

#include "play/SelectPlay.h"
#include "play/SingleLevelPlay.h"
#include "play/TestPlay.h"
#include "play/TimeAttackPlay.h"
#include "play/WorldPlay.h"

#include "replay/Replay.h"
#include "support/TemporaryFolder.h"
#include "world/Progress.h"
#include "world/World.h"
#include "world/WorldRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>

std::ostream& operator<<(std::ostream& out, const Turn& turn) {
    return out << "screen " << static_cast<int>(turn.screen) << ", tally " << static_cast<int>(turn.tally)
               << ", next level '" << turn.nextLevel << "'";
}

namespace {

using Screen = Turn::Screen;
using Tally = Turn::Tally;
using Restart = WayOfPlaying::Restart;

constexpr int kLives = 3;
constexpr int kClock = 120;

// Two levels: the first one's end goes on to the second in a world played from the title.
World twoLevels() {
    World world;
    world.levels = {{"a.level", "A1", ""}, {"b.level", "A2", ""}};
    return world;
}

void expectTurn(const Turn& turn, Screen screen, Tally tally, const std::string& nextLevel, const std::string& what) {
    EXPECT_EQ(turn.screen, screen) << what << ": " << turn;
    EXPECT_EQ(turn.tally, tally) << what << ": " << turn;
    EXPECT_EQ(turn.nextLevel, nextLevel) << what << ": " << turn;
}

struct Case {
    const char* name;
    std::function<std::unique_ptr<WayOfPlaying>(WorldRun& run, std::ostream& log)> make;
    bool waits;       // the death's wait comes first
    Screen death;     // with lives and time left
    Screen clockOut;  // with lives left, the clock run out
    Screen lastLife;  // after the last life
    Tally lastLifeTally;
    bool timeBonus;
    Screen levelEnd;  // at the world's first level's end
    Tally levelEndTally;
    const char* nextLevel;
    Restart inPlay;
    Restart paused;
    Screen quit;  // always with a new game's tally
};

const Case kCases[] = {
    {"the shipped level alone", [](WorldRun&, std::ostream&) { return std::make_unique<SingleLevelPlay>(false); }, true,
     Screen::Lives, Screen::TimeUp, Screen::GameOver, Tally::Fresh, true, Screen::YouWin, Tally::Fresh, "",
     Restart::Nothing, Restart::LoseALife, Screen::Title},
    {"a level of the player's own alone",
     [](WorldRun&, std::ostream&) { return std::make_unique<SingleLevelPlay>(true); }, true, Screen::Lives,
     Screen::TimeUp, Screen::GameOver, Tally::Fresh, true, Screen::YouWin, Tally::Fresh, "", Restart::ReadAgain,
     Restart::ReadAgain, Screen::Title},
    {"a world from the title",
     [](WorldRun& run, std::ostream& log) {
         run.startFromTitle();
         return std::make_unique<WorldPlay>(run, log);
     },
     true, Screen::Lives, Screen::TimeUp, Screen::GameOver, Tally::Fresh, true, Screen::Lives, Tally::Kept, "b.level",
     Restart::Nothing, Restart::LoseALife, Screen::Title},
    {"a level from the select",
     [](WorldRun& run, std::ostream& log) {
         run.startFromSelect(0);
         return std::make_unique<SelectPlay>(run, log);
     },
     true, Screen::Lives, Screen::TimeUp, Screen::GameOver, Tally::Fresh, true, Screen::Select, Tally::Fresh, "",
     Restart::Nothing, Restart::LoseALife, Screen::Select},
    {"the title's time attack",
     [](WorldRun&, std::ostream&) { return std::make_unique<TimeAttackPlay>(Screen::Title); }, false,
     Screen::NewAttempt, Screen::NewAttempt, Screen::NewAttempt, Tally::Kept, false, Screen::Results, Tally::Kept, "",
     Restart::NewAttempt, Restart::NewAttempt, Screen::Title},
    {"the select's time attack",
     [](WorldRun&, std::ostream&) { return std::make_unique<TimeAttackPlay>(Screen::Select); }, false,
     Screen::NewAttempt, Screen::NewAttempt, Screen::NewAttempt, Tally::Kept, false, Screen::Results, Tally::Kept, "",
     Restart::NewAttempt, Restart::NewAttempt, Screen::Select},
    {"the editor's test play", [](WorldRun&, std::ostream&) { return std::make_unique<TestPlay>(); }, true,
     Screen::Lives, Screen::TimeUp, Screen::GameOver, Tally::Fresh, true, Screen::YouWin, Tally::Fresh, "",
     Restart::ReadAgain, Restart::ReadAgain, Screen::Title},
};

TEST(WaysOfPlaying, EachSaysWhatADeathTheLevelsEndARestartAndAQuitLeadTo) {
    for (const Case& c : kCases) {
        Progress progress("");
        WorldRun run(twoLevels(), &progress);
        std::ostringstream log;
        const std::unique_ptr<WayOfPlaying> way = c.make(run, log);

        EXPECT_EQ(way->waitsAfterDeath(), c.waits) << c.name;
        expectTurn(way->death(kLives, kClock), c.death, Tally::Kept, "", std::string(c.name) + ", a death");
        expectTurn(way->death(kLives, 0), c.clockOut, Tally::Kept, "", std::string(c.name) + ", the clock out");
        expectTurn(way->death(1, 1), c.death, Tally::Kept, "", std::string(c.name) + ", the last second, a life left");
        expectTurn(way->death(0, kClock), c.lastLife, c.lastLifeTally, "", std::string(c.name) + ", the last life");
        EXPECT_EQ(way->timeBonus(), c.timeBonus) << c.name;
        expectTurn(way->levelEnd("a.level"), c.levelEnd, c.levelEndTally, c.nextLevel,
                   std::string(c.name) + ", the level's end");
        EXPECT_EQ(way->restart(false), c.inPlay) << c.name << ", the restart in play";
        EXPECT_EQ(way->restart(true), c.paused) << c.name << ", the restart from the pause";
        expectTurn(way->quit(), c.quit, Tally::Fresh, "", std::string(c.name) + ", the quit");
        EXPECT_EQ(way->menu(), c.quit) << c.name << ", where a game over ends";
        EXPECT_EQ(way->timeAttack(), !c.waits) << c.name;
        EXPECT_EQ(log.str(), "") << c.name;
    }
}

// A world's level and the select's, ended, are noted in the player's progress under the level file's hash.
TEST(WaysOfPlaying, AWorldsAndTheSelectsLevelEndIsNotedAsFinished) {
    testing_support::TemporaryFolder temp;
    const std::string file = (temp.path / "a.level").string();
    std::ofstream(file) << "a level's text";
    const std::string hash = Replay::hashFile(file);
    ASSERT_FALSE(hash.empty());
    for (const bool fromSelect : {false, true}) {
        Progress progress("");
        std::ostringstream log;
        World world;
        world.levels = {{file, "A1", ""}};
        WorldRun run(world, &progress);
        std::unique_ptr<WayOfPlaying> way;
        if (fromSelect) {
            run.startFromSelect(0);
            way = std::make_unique<SelectPlay>(run, log);
        } else {
            run.startFromTitle();
            way = std::make_unique<WorldPlay>(run, log);
        }
        ASSERT_FALSE(progress.finished(hash));
        way->levelEnd(file);
        EXPECT_TRUE(progress.finished(hash)) << (fromSelect ? "the select's" : "the world's");
    }
}

// How a level is left decides its mark: finished as designed, finished with an assist (finished, and marked so),
// or skipped (not finished). A skip goes where finishing goes: the world's next level, or back to the select.
TEST(WaysOfPlaying, ASkippedLevelGoesOnAsFinishingDoesButIsNotFinished) {
    testing_support::TemporaryFolder temp;
    const std::string first = (temp.path / "a.level").string();
    const std::string second = (temp.path / "b.level").string();
    std::ofstream(first) << "a level's text";
    std::ofstream(second) << "another level's text";
    const std::string hash = Replay::hashFile(first);
    using Left = WayOfPlaying::LevelLeft;
    const struct {
        Left how;
        bool finished;
        bool assisted;
    } cases[] = {{Left::Finished, true, false}, {Left::FinishedWithAssists, true, true}, {Left::Skipped, false, false}};
    for (const auto& c : cases) {
        for (const bool fromSelect : {false, true}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(c.how)) + (fromSelect ? " from the select" : " in a world"));
            Progress progress("");
            std::ostringstream log;
            World world;
            world.levels = {{first, "A1", ""}, {second, "A2", ""}};
            WorldRun run(world, &progress);
            std::unique_ptr<WayOfPlaying> way;
            if (fromSelect) {
                run.startFromSelect(0);
                way = std::make_unique<SelectPlay>(run, log);
            } else {
                run.startFromTitle();
                way = std::make_unique<WorldPlay>(run, log);
            }
            EXPECT_TRUE(way->skipOffered());
            const Turn turn = way->levelEnd(first, c.how);
            if (fromSelect) {
                expectTurn(turn, Screen::Select, Tally::Fresh, "", "back to the select");
            } else {
                expectTurn(turn, Screen::Lives, Tally::Kept, second, "on to the next level");
            }
            EXPECT_EQ(progress.finished(hash), c.finished);
            EXPECT_EQ(progress.finishedWithAssists(hash), c.assisted);
        }
    }
    // Alone, a skip goes to the victory as finishing does; a time attack and a test play never offer one.
    SingleLevelPlay alone(false);
    expectTurn(alone.levelEnd(first, Left::Skipped), Screen::YouWin, Tally::Fresh, "", "the one level");
    EXPECT_TRUE(alone.skipOffered());
    EXPECT_FALSE(TimeAttackPlay(Screen::Title).skipOffered());
    EXPECT_FALSE(TestPlay().skipOffered());
}

// The world's last level ends in the victory with a new game's tally, as the one level does.
TEST(WaysOfPlaying, AWorldsLastLevelEndsInTheVictory) {
    Progress progress("");
    std::ostringstream log;
    WorldRun run(twoLevels(), &progress);
    run.startFromTitle();
    WorldPlay way(run, log);
    expectTurn(way.levelEnd("a.level"), Screen::Lives, Tally::Kept, "b.level", "the first level");
    expectTurn(way.levelEnd("b.level"), Screen::YouWin, Tally::Fresh, "", "the last level");
}

}  // namespace
