/*
 * Checks how a run moves through a world: where it starts, which level follows a finished one, and
 * when it ends. A run started from the title goes on to the next playable level, while one started
 * from the select stops after its level. Finishing a level also marks its key in the Progress
 * given to the run, if there is one.
 */
#include "world/WorldRun.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

const std::string kFirst = "0123456789abcdef";

// Three levels, the middle one a line the pack could not use.
World threeLevels() {
    World world;
    // Each entry is file, name and problem; a problem that is not empty makes the level
    // unplayable, so index 1 must be passed over.
    world.levels = {{"a.level", "a", ""}, {"", "line 2", "not a line a pack can hold"}, {"c.level", "c", ""}};
    return world;
}

TEST(WorldRun, FromTheTitleEachLevelLeadsToTheNextPlayableOneAndTheLastToNone) {
    testing_support::TemporaryFolder temp;
    Progress progress(temp.path.string());
    std::ostringstream log;
    WorldRun run(threeLevels(), &progress);
    run.startFromTitle();
    EXPECT_EQ(run.levelFile(), "a.level");
    EXPECT_EQ(run.finishLevel(kFirst, log), std::optional<std::string>("c.level"));
    EXPECT_EQ(run.levelFile(), "c.level");
    EXPECT_TRUE(progress.finished(kFirst));
    // Nothing follows the last level, but it is still noted as finished.
    EXPECT_EQ(run.finishLevel("fedcba9876543210", log), std::nullopt);
    EXPECT_TRUE(progress.finished("fedcba9876543210"));
    run.startFromTitle();  // a new game starts over
    EXPECT_EQ(run.levelFile(), "a.level");
    EXPECT_EQ(log.str(), "");
}

TEST(WorldRun, ALevelFromTheSelectIsPlayedAloneAndNoted) {
    Progress progress("");
    std::ostringstream log;
    WorldRun run(threeLevels(), &progress);
    run.startFromSelect(0);
    EXPECT_EQ(run.origin(), WorldRun::Origin::Select);
    EXPECT_EQ(run.finishLevel(kFirst, log), std::nullopt);
    EXPECT_TRUE(progress.finished(kFirst));
    run.startFromSelect(1);  // cannot be played: no level
    EXPECT_FALSE(run.atALevel());
    EXPECT_EQ(run.levelFile(), "");
    // An index past the three levels ends like an unplayable one: at no level.
    run.startFromSelect(7);
    EXPECT_FALSE(run.atALevel());
}

TEST(WorldRun, WithoutProgressNothingIsNoted) {
    // The run is never started here, yet finishing leads to the third level, so a new run already
    // stands at the first.
    WorldRun run(threeLevels(), nullptr);
    std::ostringstream log;
    EXPECT_EQ(run.finishLevel(kFirst, log), std::optional<std::string>("c.level"));
}

}  // namespace
