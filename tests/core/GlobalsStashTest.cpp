/*
 * Builds a whole game inside another and checks that GlobalsStash clears globals for the inner one
 * and puts the outer one's pointers and values back when it goes.
 */
#include "core/GlobalsStash.h"

#include "screens/MainGame.h"
#include "screens/MainMenu.h"
#include "session/Session.h"

#include <gtest/gtest.h>

namespace {

// A game built and taken down inside another leaves the outer one exactly as it was.
TEST(GlobalsStash, AGameInsideAnotherLeavesItAsItWas) {
    Session outer(nullptr, MainGame::kLevelFile);
    // timer and timeStopped differ from the cleared 0 and false checked below, so a missed restore
    // shows at the end.
    timer = 1.25f;
    levelTime = 321.f;
    timeStopped = true;
    flagSliding = true;
    Level* const screen = currentLevel;
    MainGame* const game = mainGame;
    GameItemsManager* const items = gameItems;
    LevelSelect* const select = levelSelect;
    {
        // Declared before the inner session, so it is destroyed after it and restores the outer
        // globals last.
        GlobalsStash stash;
        EXPECT_EQ(mainGame, nullptr);
        EXPECT_EQ(gameItems, nullptr);
        EXPECT_EQ(levelSelect, nullptr);
        EXPECT_EQ(timer, 0.f);
        EXPECT_FALSE(timeStopped);
        Session inner(nullptr, MainGame::kLevelFile);
        EXPECT_NE(mainGame, game);
        for (int i = 0; i < 10; ++i) {
            inner.step();
        }
    }
    EXPECT_EQ(currentLevel, screen);
    EXPECT_EQ(mainGame, game);
    EXPECT_EQ(gameItems, items);
    EXPECT_EQ(levelSelect, select);
    EXPECT_EQ(timer, 1.25f);
    EXPECT_EQ(levelTime, 321.f);
    EXPECT_TRUE(timeStopped);
    EXPECT_TRUE(flagSliding);
    outer.step();  // the outer game runs on
    EXPECT_EQ(currentLevel, mainMenu);
}

}  // namespace
