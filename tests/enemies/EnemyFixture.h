#pragma once

#include "core/Globals.h"
#include "enemies/EnemyManager.h"
#include "enemies/Glumpet.h"
#include "enemies/Torvik.h"
#include "items/Block.h"
#include "level/GameItemsManager.h"
#include "level/Pipe.h"
#include "player/Pemble.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

// A bare enemy pass: a fresh enemy manager and item store behind their globals, a small hero standing where the
// test puts him, and helpers that drop enemies and level items straight into play.
class EnemyFixture : public ::testing::Test {
protected:
    EnemyFixture() {
        enemyManager = new EnemyManager();
        gameItems = new GameItemsManager();
        hero = std::make_unique<Pemble>();
        hero->airborne = false;
        testing_support::silence();
    }

    ~EnemyFixture() override {
        hero.reset();
        delete enemyManager;
        enemyManager = nullptr;
        delete gameItems;
        gameItems = nullptr;
    }

    template <class Kind>
    Kind& addEnemy(float x, float y) {
        auto enemy = std::make_unique<Kind>();
        enemy->alive = true;
        enemy->setPosition(x, y);
        Kind& added = *enemy;
        enemyManager->enemies.push_back(std::move(enemy));
        return added;
    }

    Glumpet& addGlumpet(float x, float y) { return addEnemy<Glumpet>(x, y); }
    Torvik& addTorvik(float x, float y) { return addEnemy<Torvik>(x, y); }

    Block& addBlock(float x, float y) {
        auto block = std::make_unique<Block>();
        block->setType(Block::Floor, Block::Empty);
        block->setPosition(x, y);
        block->alive = true;
        Block& added = *block;
        gameItems->add(std::move(block));
        return added;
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

    void makeHeroBig() {
        hero->powerUp();
        hero->score = 0;
        testing_support::silence();
    }

    void step(float dt = testing_support::kFrame) { EnemyManager::update(hero.get(), dt); }

    testing_support::SoundBoard sounds;
    testing_support::ScopedGlobals globals;
    std::unique_ptr<Pemble> hero;
};
