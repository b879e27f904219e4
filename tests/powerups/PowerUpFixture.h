#pragma once

#include "core/Globals.h"
#include "level/GameItemsManager.h"
#include "level/Pipe.h"
#include "player/Pemble.h"
#include "powerups/MoveablesManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

// A fresh power-up pool and an empty item store behind their globals, and a small hero out of the way.
class PowerUpFixture : public ::testing::Test {
protected:
    static constexpr std::size_t kFirstMushroom = 0;
    static constexpr std::size_t kFirstOneUp = 1;
    static constexpr std::size_t kSecondMushroom = 2;
    static constexpr std::size_t kSecondOneUp = 3;

    PowerUpFixture() {
        moveablesManager = new MoveablesManager();
        gameItems = new GameItemsManager();
        hero = std::make_unique<Pemble>();
        hero->setPosition(2000.f, 100.f);
        hero->airborne = false;
        testing_support::silence();
    }

    ~PowerUpFixture() override {
        hero.reset();
        delete moveablesManager;
        moveablesManager = nullptr;
        delete gameItems;
        gameItems = nullptr;
    }

    Moveables& entry(std::size_t index) { return *moveablesManager->moveables.at(index); }

    void addPipe(float x, float y) {
        auto pipe = std::make_unique<Pipe>();
        pipe->setItemSize(Pipe::kSmall);
        pipe->setPosition(x, y);
        pipe->alive = true;
        gameItems->add(std::move(pipe));
    }

    void step(float dt = testing_support::kFrame) { MoveablesManager::update(hero.get(), dt); }

    testing_support::SoundBoard sounds;
    testing_support::ScopedGlobals globals;
    std::unique_ptr<Pemble> hero;
};
