#pragma once

#include "core/Globals.h"
#include "level/GameItemsManager.h"
#include "level/Pipe.h"
#include "player/Pemble.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

// What a manager's pass reads behind the globals: a fresh, empty item store, a small hero standing on the ground,
// the sound board, quiet at the start. Every global is set back at the end. Each manager's fixture adds its manager.
class GlobalsFixture : public ::testing::Test {
protected:
    GlobalsFixture() {
        gameItems = new GameItemsManager();
        hero = std::make_unique<Pemble>();
        hero->airborne = false;
        testing_support::silence();
    }

    ~GlobalsFixture() override {
        hero.reset();
        delete gameItems;
        gameItems = nullptr;
    }

    Pipe& addPipe(float x, float y) {
        auto pipe = std::make_unique<Pipe>();
        pipe->setItemSize(Pipe::kSmall);
        pipe->setPosition(x, y);
        pipe->alive = true;
        Pipe& added = *pipe;
        gameItems->add(std::move(pipe));
        return added;
    }

    testing_support::SoundBoard sounds;
    testing_support::ScopedGlobals globals;
    std::unique_ptr<Pemble> hero;
};
