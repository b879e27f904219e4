#pragma once

#include "enemies/EnemyManager.h"
#include "enemies/Glumpet.h"
#include "enemies/Torvik.h"
#include "items/Block.h"
#include "support/GlobalsFixture.h"

#include <memory>

// A bare enemy pass: a fresh enemy manager and item store behind their globals, a small hero standing where the
// test puts him, and helpers that drop enemies and level items straight into play.
class EnemyFixture : public GlobalsFixture {
protected:
    EnemyFixture() { enemyManager = new EnemyManager(); }

    ~EnemyFixture() override {
        delete enemyManager;
        enemyManager = nullptr;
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

    void makeHeroBig() {
        hero->powerUp();
        hero->score = 0;
        testing_support::silence();
    }

    void step(float dt = testing_support::kFrame) { EnemyManager::update(hero.get(), dt); }
};
