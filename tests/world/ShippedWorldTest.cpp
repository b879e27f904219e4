// Every level of the world the game ships with is sound as the game reads it, and has a proof that it can be
// finished recorded on the very file the pack names. The proofs themselves are played to the pole by the real game
// (the Playthrough.ShippedWorld checks in tests/CMakeLists.txt).

#include "world/World.h"

#include "level/LevelFixture.h"
#include "levelsource/LevelChecker.h"
#include "replay/Replay.h"
#include "world/LevelFile.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// A level's proof is the replay `pellimor-level solve` wrote for it; the first level's is the benchmark's search's.
std::string proofOf(const World::Entry& level) {
    if (level.name == "1-1") {
        return "tests/playthrough/replays/1-1-solved.replay";
    }
    return "tests/playthrough/replays/world/" + level.name + ".replay";
}

std::string errorsIn(const std::vector<LevelProblem>& problems) {
    std::ostringstream out;
    for (const LevelProblem& problem : problems) {
        if (problem.severity == LevelProblem::Severity::Error) {
            out << "(" << problem.at.x << ", " << problem.at.y << ") " << problem.message << "\n";
        }
    }
    return out.str();
}

TEST(ShippedWorld, EveryLevelChecksCleanAndHasAProofRecordedOnIt) {
    level_fixture::keepGraphicsContext();
    std::ostringstream warnings;
    const World world = World::shipped(warnings);
    ASSERT_EQ(warnings.str(), "");
    ASSERT_FALSE(world.levels.empty());
    LevelFile::forget();
    for (const World::Entry& level : world.levels) {
        SCOPED_TRACE(level.file);
        const std::shared_ptr<const LevelFile> file = LevelFile::read(level.file);
        ASSERT_NE(file, nullptr);
        // The HUD says what the level select says.
        EXPECT_EQ(file->info.name, level.name);
        std::vector<LevelProblem> problems;
        LevelChecker::check(file->markers, static_cast<unsigned>(file->info.width), problems);
        EXPECT_EQ(errorsIn(problems), "");

        const Replay::ReadResult proof = Replay::load(proofOf(level), level.file);
        ASSERT_TRUE(proof.replay) << proof.error;
        EXPECT_EQ(proof.replay->levelHash, Replay::hashFile(level.file));
        EXPECT_EQ(proof.replay->outcome.screen, "you-win");
    }
}

}  // namespace
