// The level solver and the proofs it checks play the rules as designed, whatever help the player chose: their
// games are their own, handed no settings, on this thread or on their workers'.

#include "core/Globals.h"
#include "replay/ReplayPlayer.h"
#include "screens/MainGame.h"
#include "session/BestRunCheck.h"
#include "session/Session.h"
#include "settings/Settings.h"
#include "solver/LevelSolver.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

namespace {

// The player's settings file with every assist on, read through XDG_CONFIG_HOME for the life of the object.
class PlayerWithEveryAssist {
public:
    PlayerWithEveryAssist() {
        if (const char* value = std::getenv("XDG_CONFIG_HOME")) {
            before = value;
        }
        setenv("XDG_CONFIG_HOME", folder.path.c_str(), 1);
        Settings settings;
        settings.assists = {true, true, Assists::kMaxGraceSteps, Assists::kMaxGraceSteps};
        std::ostringstream log;
        EXPECT_TRUE(settings.save(Settings::defaultPath(), log)) << log.str();
    }
    ~PlayerWithEveryAssist() {
        if (before) {
            setenv("XDG_CONFIG_HOME", before->c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
    }

private:
    testing_support::TemporaryFolder folder;
    std::optional<std::string> before;
};

// The input of the committed invincible replay without its assist: a run into the level's first enemies, which the
// designed game loses a life to.
Replay designedRun() {
    Replay::ReadResult loaded =
        Replay::load(PELLIMOR_SOURCE_DIR "/tests/playthrough/replays/assists/invincible.replay", MainGame::kLevelFile);
    EXPECT_TRUE(loaded.replay) << loaded.error;
    Replay replay = loaded.replay ? *loaded.replay : Replay();
    for (Replay::Step& step : replay.steps) {
        for (Replay::Change& change : step.changes) {
            if (change.field == Replay::Field::Invincible) {
                change = {Replay::Field::Left, 0, 0};  // a letting go of what was never held: nothing
            }
        }
    }
    return replay;
}

TEST(DesignedRules, TheSolversPlayIgnoresThePlayersAssists) {
    const Replay run = designedRun();
    Replay::Outcome alone;
    {
        Session session(nullptr, MainGame::kLevelFile);
        ReplayPlayer player(run);
        session.playBack(player);
        alone = Session::outcome();
    }
    ASSERT_LT(alone.lives, Pemble::kStartLives) << "the run no longer costs the designed game a life";

    PlayerWithEveryAssist player;
    // As a game with every assist on leaves this thread's game.
    gameState.assists = {true, true, Assists::kMaxGraceSteps, Assists::kMaxGraceSteps};
    Replay::Outcome solved;
    bool reachedPole = false;
    LevelSolver::play(MainGame::kLevelFile, run, solved, reachedPole);
    EXPECT_EQ(solved, alone);
    EXPECT_EQ(gameState.assists, Assists()) << "the solver's game left the player's assists behind it";

    // A stored best is checked the same way: the committed run still takes its recorded time.
    gameState.assists = {true, true, Assists::kMaxGraceSteps, Assists::kMaxGraceSteps};
    const Replay::ReadResult best =
        Replay::load(PELLIMOR_SOURCE_DIR "/tests/playthrough/replays/1-1-time-attack.replay", MainGame::kLevelFile);
    ASSERT_TRUE(best.replay) << best.error;
    EXPECT_EQ(BestRunCheck::check(MainGame::kLevelFile, 11809, *best.replay).problem, "");
    gameState.assists = Assists();
}

}  // namespace
