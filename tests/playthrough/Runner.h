#pragma once

#include "core/Globals.h"
#include "core/Input.h"
#include "enemies/EnemyManager.h"
#include "level/GameItemsManager.h"
#include "screens/MainGame.h"
#include "support/TestSupport.h"

#include <cstdio>
#include <cstdlib>

namespace testing_support {

// A small rule-based player: runs right and jumps at walls, at the edge of a drop and at enemies ahead.
class Runner {
public:
    static constexpr float kWallLookAhead = 40.f;
    static constexpr float kEdgeLookAhead = 12.f;
    static constexpr float kEnemyLookAhead = 190.f;

    // Sets the keys for the next frame from what the hero sees now.
    void steer(GameHarness& harness) {
        const Pemble& hero = mainGame->player;
        harness.input().keys[KeyCode::Right] = true;
        const bool onGround = !hero.airborne;
        // Up must be let go on the ground before the next jump counts: after a landing it stays up one frame.
        const bool jump = onGround && hero.canJump && (wallAhead(hero) || edgeAhead(hero) || enemyAhead(hero));
        harness.input().keys[KeyCode::Up] = jump;
        // PLAY_TRACE=1 prints what the runner sees each frame: the first thing to read when a level change
        // makes this run fail.
        if (std::getenv("PLAY_TRACE") != nullptr) {
            std::printf("x %.1f y %.1f vy %.1f air %d wall %d edge %d enemy %d jump %d\n", hero.getPosition().x,
                        hero.getPosition().y, hero.velocity.y, hero.airborne, wallAhead(hero), edgeAhead(hero),
                        enemyAhead(hero), jump);
        }
    }

private:
    static bool solid(const GameItems* item) {
        return item->alive && (item->typeCode == TypeCode::Block || item->typeCode == TypeCode::Pipe);
    }

    static bool wallAhead(const Pemble& hero) {
        const sf::FloatRect body(hero.getPosition(), hero.getSize());
        const float right = body.left + body.width;
        for (const auto& item : gameItems->items) {
            if (!solid(item.get())) {
                continue;
            }
            const sf::FloatRect box = item->getCollisionBox();
            const bool inFront = box.left >= right - 2.f && box.left <= right + kWallLookAhead;
            const bool overlapsBody = box.top < body.top + body.height - 5.f && box.top + box.height > body.top;
            if (inFront && overlapsBody) {
                return true;
            }
        }
        return false;
    }

    static bool edgeAhead(const Pemble& hero) {
        const sf::FloatRect body(hero.getPosition(), hero.getSize());
        const float feet = body.top + body.height;
        const float probe = body.left + body.width + kEdgeLookAhead;
        for (const auto& item : gameItems->items) {
            if (!solid(item.get())) {
                continue;
            }
            const sf::FloatRect box = item->getCollisionBox();
            const bool under = probe >= box.left && probe <= box.left + box.width;
            const bool atFeet = box.top >= feet - 5.f && box.top <= feet + 60.f;
            if (under && atFeet) {
                return false;
            }
        }
        return true;
    }

    static bool enemyAhead(const Pemble& hero) {
        const float x = hero.getPosition().x;
        for (const auto& enemy : enemyManager->enemies) {
            if (!enemy->alive || enemy->dying) {
                continue;
            }
            const float dx = enemy->getPosition().x - x;
            const float dy = enemy->getPosition().y - hero.getPosition().y;
            const bool comingOrStill = enemy->velocity.x <= 0.f || dx < 60.f;
            if (dx > -30.f && dx < kEnemyLookAhead && dy > -120.f && dy < 120.f && comingOrStill) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace testing_support
