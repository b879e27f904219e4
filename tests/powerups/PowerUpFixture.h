#pragma once

#include "powerups/MoveablesManager.h"
#include "support/GlobalsFixture.h"

// A fresh power-up pool and an empty item store behind their globals, and a small hero out of the way.
class PowerUpFixture : public GlobalsFixture {
protected:
    static constexpr std::size_t kFirstMushroom = 0;
    static constexpr std::size_t kFirstOneUp = 1;
    static constexpr std::size_t kSecondMushroom = 2;
    static constexpr std::size_t kSecondOneUp = 3;

    PowerUpFixture() {
        moveablesManager = new MoveablesManager();
        hero->setPosition(2000.f, 100.f);
    }

    ~PowerUpFixture() override {
        delete moveablesManager;
        moveablesManager = nullptr;
    }

    Moveables& entry(std::size_t index) { return *moveablesManager->moveables.at(index); }

    // The power-ups meet the fixture's item store, as the main game has them meet the level's.
    void step(float dt = testing_support::kFrame) {
        MoveablesManager::update(hero.get(), dt,
                                 [](MySprite& moveable, float step) { gameItems->meetLevel(moveable, step); });
    }
};
