#include "core/Globals.h"

#include <gtest/gtest.h>

#include <thread>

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

}  // namespace
