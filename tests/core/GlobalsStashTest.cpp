#include "core/GlobalsStash.h"

#include "level/GameItemsManager.h"
#include "screens/MainGame.h"
#include "screens/MainMenu.h"
#include "session/Session.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace {

// Every name the game reads, with the field of this thread's game it must be: a name bound to another field, or
// to a value of its own, would be left out of every copy of the game.
TEST(GameState, EveryNameIsAFieldOfTheThreadsGame) {
    const struct {
        const char* name;
        const void* global;
        const void* field;
    } names[] = {
        {"currentLevel", &currentLevel, &gameState.currentLevel},
        {"mainGame", &mainGame, &gameState.mainGame},
        {"mainMenu", &mainMenu, &gameState.mainMenu},
        {"lives", &lives, &gameState.lives},
        {"howToPlay", &howToPlay, &gameState.howToPlay},
        {"gameOver", &gameOver, &gameState.gameOver},
        {"timeUp", &timeUp, &gameState.timeUp},
        {"youWin", &youWin, &gameState.youWin},
        {"optionsMenu", &optionsMenu, &gameState.optionsMenu},
        {"timeAttackResults", &timeAttackResults, &gameState.timeAttackResults},
        {"levelSelect", &levelSelect, &gameState.levelSelect},
        {"audioManager", &audioManager, &gameState.audioManager},
        {"enemyManager", &enemyManager, &gameState.enemyManager},
        {"gameItems", &gameItems, &gameState.gameItems},
        {"moveablesManager", &moveablesManager, &gameState.moveablesManager},
        {"mapLoader", &mapLoader, &gameState.mapLoader},
        {"currentItem", &currentItem, &gameState.currentItem},
        {"timer", &timer, &gameState.timer},
        {"levelTime", &levelTime, &gameState.levelTime},
        {"timeStopped", &timeStopped, &gameState.timeStopped},
        {"flagSliding", &flagSliding, &gameState.flagSliding},
        {"stepsBegun", &stepsBegun, &gameState.stepsBegun},
    };
    for (const auto& entry : names) {
        EXPECT_EQ(entry.global, entry.field) << entry.name;
    }
    // Another thread has a game of its own.
    const void* elsewhere = nullptr;
    std::thread([&] { elsewhere = &mainGame; }).join();
    EXPECT_NE(elsewhere, static_cast<const void*>(&mainGame));
}

// The stash gives the values a new game starts from (the step count goes on) and gives the outer game's back.
TEST(GlobalsStash, PutsTheWholeGameAsideAndBack) {
    const GameState before = gameState;
    mainGame = reinterpret_cast<MainGame*>(std::uintptr_t{0x1000});
    currentItem = reinterpret_cast<GameItems*>(std::uintptr_t{0x2000});
    timer = 1.5f;
    levelTime = 99.f;
    timeStopped = true;
    {
        GlobalsStash stash;
        EXPECT_EQ(mainGame, nullptr);
        EXPECT_EQ(currentItem, nullptr);
        EXPECT_EQ(timer, 0.f);
        EXPECT_EQ(levelTime, 0.f);
        EXPECT_FALSE(timeStopped);
        mainGame = reinterpret_cast<MainGame*>(std::uintptr_t{0x3000});
        timer = 7.f;
        ++stepsBegun;
    }
    EXPECT_EQ(mainGame, reinterpret_cast<MainGame*>(std::uintptr_t{0x1000}));
    EXPECT_EQ(currentItem, reinterpret_cast<GameItems*>(std::uintptr_t{0x2000}));
    EXPECT_EQ(timer, 1.5f);
    EXPECT_EQ(levelTime, 99.f);
    EXPECT_TRUE(timeStopped);
    EXPECT_EQ(stepsBegun, before.stepsBegun + 1);
    gameState = before;
}

// A game built and taken down inside another leaves the outer one exactly as it was, and the pictures, markers and
// level files the inner game let go of at its end are read again at the outer game's next level reset.
TEST(GlobalsStash, AGameInsideAnotherLeavesItAsItWas) {
    Session outer(nullptr, MainGame::kLevelFile);
    timer = 1.25f;
    levelTime = 321.f;
    timeStopped = true;
    flagSliding = true;
    Level* const screen = currentLevel;
    MainGame* const game = mainGame;
    GameItemsManager* const items = gameItems;
    LevelSelect* const select = levelSelect;
    const std::size_t itemCount = gameItems->getItems().size();
    {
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
    mainGame->resetLevel();
    ASSERT_NE(gameItems, nullptr);
    EXPECT_EQ(gameItems->getItems().size(), itemCount);
    ASSERT_NE(mainGame->player.getTexture(), nullptr);
    EXPECT_GT(mainGame->player.getTexture()->getSize().x, 0u);
}

}  // namespace
