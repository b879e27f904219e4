// A stored best is checked in a game of its own on a thread of its own: the game on the caller's thread (the
// player's, waiting at the level select) is left exactly as it was and runs on, and the check still judges the run.

#include "session/BestRunCheck.h"

#include "core/Globals.h"
#include "level/GameItemsManager.h"
#include "screens/LevelSelect.h"
#include "screens/MainGame.h"
#include "screens/MainMenu.h"
#include "session/Session.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The title's opening into the time attack and then nothing: the attempt starts, and the hero stands until the
// replay ends.
Replay standingStill(const std::string& levelFile, std::uint64_t steps) {
    Replay replay;
    replay.levelHash = Replay::hashFile(levelFile);
    replay.steps = Session::timeAttackOpening();
    replay.stepCount = steps;
    return replay;
}

TEST(BestRunCheck, ACheckWhileAGameRunsOnThisThreadLeavesThatGameAsItWas) {
    Session outer(nullptr, MainGame::kLevelFile);
    mainGame->readLevel();  // as the title's start reads it
    timer = 1.25f;
    levelTime = 321.f;
    timeStopped = true;
    flagSliding = true;
    Level* const screen = currentLevel;
    MainGame* const game = mainGame;
    GameItemsManager* const items = gameItems;
    LevelSelect* const select = levelSelect;
    const std::size_t itemCount = gameItems->getItems().size();

    const struct {
        const char* name;
        Replay replay;
        std::string problem;
    } cases[] = {
        {"a run that never reaches the pole", standingStill(MainGame::kLevelFile, 120), "it does not reach the pole"},
        {"a run that never starts", Replay{}, "it never starts a time attack"},
    };
    for (const auto& c : cases) {
        Replay replay = c.replay;
        if (replay.levelHash.empty()) {
            replay.levelHash = Replay::hashFile(MainGame::kLevelFile);
            replay.stepCount = 30;
        }
        EXPECT_EQ(BestRunCheck::check(MainGame::kLevelFile, 100, replay).problem, c.problem) << c.name;
        EXPECT_EQ(currentLevel, screen) << c.name;
        EXPECT_EQ(mainGame, game) << c.name;
        EXPECT_EQ(gameItems, items) << c.name;
        EXPECT_EQ(levelSelect, select) << c.name;
        EXPECT_EQ(timer, 1.25f) << c.name;
        EXPECT_EQ(levelTime, 321.f) << c.name;
        EXPECT_TRUE(timeStopped) << c.name;
        EXPECT_TRUE(flagSliding) << c.name;
    }
    outer.step();  // the outer game runs on
    EXPECT_EQ(currentLevel, mainMenu);
    mainGame->resetLevel();
    ASSERT_NE(gameItems, nullptr);
    EXPECT_EQ(gameItems->getItems().size(), itemCount);
    ASSERT_NE(mainGame->player.getTexture(), nullptr);
    EXPECT_GT(mainGame->player.getTexture()->getSize().x, 0u);
}

}  // namespace
