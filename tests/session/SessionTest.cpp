// The windowless session: the globals it owns, a step with a screen not built, and the one test of the hero's touch
// of the pole that the time attack and the level solver share.

#include "session/Session.h"

#include "core/Globals.h"
#include "replay/ReplayPlayer.h"
#include "screens/MainGame.h"
#include "screens/MainMenu.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace testing_support;

namespace {

constexpr const char* kRunFile = "tests/playthrough/replays/1-1-time-attack.replay";

Replay load(const char* file) {
    Replay::ReadResult read = Replay::load(file, MainGame::kLevelFile);
    EXPECT_TRUE(read.replay) << read.error;
    return read.replay ? *read.replay : Replay();
}

bool everyGlobalIsNull() {
    return currentLevel == nullptr && mainGame == nullptr && mainMenu == nullptr && lives == nullptr &&
           howToPlay == nullptr && gameOver == nullptr && timeUp == nullptr && youWin == nullptr &&
           optionsMenu == nullptr && timeAttackResults == nullptr && audioManager == nullptr &&
           enemyManager == nullptr && gameItems == nullptr && moveablesManager == nullptr && mapLoader == nullptr &&
           currentItem == nullptr;
}

TEST(Session, BuildsTheGlobalsAndTakesThemAllDownAgain) {
    ScopedGlobals globals;
    {
        Session session(nullptr, MainGame::kLevelFile);
        EXPECT_EQ(currentLevel, mainMenu);
        EXPECT_NE(gameItems, nullptr);
        EXPECT_EQ(audioManager, nullptr) << "a session without sound builds no sound board";
        session.step();
    }
    EXPECT_TRUE(everyGlobalIsNull());
    EXPECT_EQ(timer, 0.f);
    EXPECT_FALSE(timeStopped);
}

// The help chosen in one game is that game's: a game of its own on the same thread, as the level solver and a
// best run's check build, starts from the rules as designed.
TEST(Session, AGameOfItsOwnStartsWithTheDesignedRules) {
    ScopedGlobals globals;
    gameState.assists.invincible = true;
    gameState.assists.ledgeGraceSteps = Assists::kMaxGraceSteps;
    gameState.assists.landingGraceSteps = 1;
    {
        Session session(nullptr, MainGame::kLevelFile);
        EXPECT_TRUE(gameState.assists.designed());
        gameState.assists.endlessLives = true;
    }
    EXPECT_TRUE(gameState.assists.designed()) << "nor does it leave its own help behind";
}

// A screen that is not built stays null, and the step skips it instead of reading through it.
TEST(Session, StepsWithTheMainGameNotBuilt) {
    ScopedGlobals globals;
    Session session(nullptr, MainGame::kLevelFile);
    MainGame* const built = mainGame;
    mainGame = nullptr;
    session.input.press(Input::MenuDown);
    session.step();
    session.step();
    const Replay::Outcome outcome = Session::outcome();
    const bool touched = Session::heroTouchedPole();
    mainGame = built;
    EXPECT_EQ(session.stepsRun, 2u);
    EXPECT_EQ(mainMenu->focus.focus, MainMenu::HowToPlayButton) << "the title still took its press";
    EXPECT_EQ(outcome.screen, "main-menu");
    EXPECT_FALSE(touched);
}

// Two sessions one after the other play a run alike: nothing of the first carries into the second.
TEST(Session, PlaysTheSameRunAgainInASecondSession) {
    ScopedGlobals globals;
    const Replay run = load(kRunFile);
    std::string ends[2];
    for (std::string& end : ends) {
        Session session(nullptr, MainGame::kLevelFile);
        ReplayPlayer player(run);
        EXPECT_EQ(session.playBack(player), run.stepCount);
        end = Replay::describe(Session::outcome());
    }
    EXPECT_EQ(ends[0], Replay::describe(run.outcome));
    EXPECT_EQ(ends[1], ends[0]);
}

// The first step in which the hero has touched the pole is the step the time attack's run timer stops at.
TEST(Session, TheTouchOfThePoleIsOneStepForTheRunAndForTheSession) {
    ScopedGlobals globals;
    Session session(nullptr, MainGame::kLevelFile);
    ReplayPlayer player(load(kRunFile));
    std::uint64_t touchedAt = 0;
    session.playBack(player, [&] {
        if (Session::heroTouchedPole() && touchedAt == 0) {
            touchedAt = session.stepsRun;
        }
        return mainGame->run.reachedPole();
    });
    ASSERT_TRUE(mainGame->run.reachedPole());
    EXPECT_NE(touchedAt, 0u);
    EXPECT_EQ(touchedAt, session.stepsRun) << "the run reached the pole in the step the session saw the touch";
    EXPECT_EQ(mainGame->run.runSteps, 11809u);
}

}  // namespace
