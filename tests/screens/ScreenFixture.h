#pragma once

#include "core/Globals.h"
#include "enemies/EnemyManager.h"
#include "items/Block.h"
#include "level/GameItemsManager.h"
#include "screens/GameOver.h"
#include "screens/HowToPlay.h"
#include "screens/Lives.h"
#include "screens/MainGame.h"
#include "screens/MainMenu.h"
#include "screens/TimeUp.h"
#include "screens/YouWin.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

// Helpers for driving the whole game on its screens. The shipped level's layout is not relied on: a test that plays
// on the main game screen empties the level and lays its own floor.
namespace screen_fixture {

// Frame times that add up exactly in floats, so a wait ends in a known frame.
constexpr float kStep = 1.f / 64.f;
constexpr float kQuarter = 0.25f;
constexpr float kTiny = 1.f / 1024.f;

constexpr float kFloorTop = 650.f;  // the hero starts at y 600, 50 tall
constexpr float kFloorWidth = 12000.f;

inline Level* current() {
    return currentLevel;
}

// Makes the main game current with nothing in the level but one long floor under the hero's start.
inline void enterEmptyLevel() {
    currentLevel = mainGame;
    gameItems->items.clear();
    enemyManager->enemies.clear();
    enemyManager->spawns.clear();
    auto floor = std::make_unique<Block>();
    floor->setType(Block::Floor, Block::Empty);
    floor->setPosition(0.f, kFloorTop);
    floor->setSize({kFloorWidth, Block::kSize});
    floor->collisionBox = {0.f, 0.f, kFloorWidth, Block::kSize};
    floor->alive = true;
    gameItems->add(std::move(floor));
}

// Runs the main game's four-second death wait from a fresh `timer`, ending on a tiny frame so that the level built
// for the next visit has barely moved. Fails the test if the screen is left a frame early.
inline void waitOutDeath(testing_support::GameHarness& harness) {
    harness.frames(15, kQuarter);
    harness.frames(1, kQuarter - kTiny);
    ASSERT_EQ(current(), mainGame) << "left before 4 s, timer " << timer;
    harness.frames(1, kTiny);
}

}  // namespace screen_fixture
