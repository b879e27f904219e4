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

// One simulation step: a frame of exactly this long runs exactly one step.
constexpr float kStep = Game::kStep;

// How many steps `seconds` of game time are.
inline int stepsIn(float seconds) {
    return static_cast<int>(seconds / kStep + 0.5f);
}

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

// Runs single steps until `done` holds, at most `limit` of them; the number of steps it took, or -1.
template <class Done>
int stepsUntil(testing_support::GameHarness& harness, Done done, int limit) {
    for (int taken = 0; taken <= limit; ++taken) {
        if (done()) {
            return taken;
        }
        harness.frames(1, kStep);
    }
    return -1;
}

// Runs a wait of `seconds` on the current screen one step at a time and checks that the screen is left in the step
// that completes it (the shared `timer` adds up float steps, so that is the step before, at or after the whole
// number of steps).
inline void waitOut(testing_support::GameHarness& harness, float seconds) {
    Level* const waiting = current();
    const int taken = stepsUntil(
        harness, [&] { return current() != waiting; }, stepsIn(seconds) + 2);
    ASSERT_NE(taken, -1) << "still waiting after " << seconds << " s, timer " << timer;
    ASSERT_NEAR(taken, stepsIn(seconds), 1) << "left after " << taken << " steps";
}

// Runs the main game's four-second death wait from a fresh `timer`.
inline void waitOutDeath(testing_support::GameHarness& harness) {
    waitOut(harness, 4.f);
}

}  // namespace screen_fixture
