#pragma once

#include "sprites/Collision.h"
#include "sprites/GameItems.h"
#include "sprites/TypeCode.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <memory>
#include <vector>

// The item store: every static level item in the order the level image placed them. Once per frame it tests each
// live item against the hero, lets touched items respond, and updates them; then it draws them.
class GameItemsManager {
public:
    void add(std::unique_ptr<GameItems> item);
    void updateItems(MySprite* hero, float dt);
    void drawItems(sf::RenderWindow* window);
    // A copy of the pointers, for the managers that walk the level while the store may grow.
    std::vector<GameItems*> getItems() const;

    // How a sprite other than the hero (an enemy, a power-up) meets the level, the same for the enemy and the
    // power-up managers: every live item it touches, in the store's order, acts on it. A pipe turns it round,
    // then `afterPipe()` runs; a block gives its usual response, then `afterBlock(block)` runs. Other items are
    // passed through.
    template <class AfterPipe, class AfterBlock>
    static void meetLevel(MySprite& mover, const std::vector<GameItems*>& items, float dt, AfterPipe afterPipe,
                          AfterBlock afterBlock) {
        for (GameItems* item : items) {
            if (!item->alive || !Collision::checkBoundingBox(&mover, item)) {
                continue;
            }
            if (item->typeCode == TypeCode::Pipe) {
                mover.velocity.x = -mover.velocity.x;
                afterPipe();
            } else if (item->typeCode == TypeCode::Block) {
                item->collisionResponse(&mover, dt);
                afterBlock(*item);
            }
        }
    }
    // The same with nothing after the pipe or the block: how a power-up meets the level.
    static void meetLevel(MySprite& mover, const std::vector<GameItems*>& items, float dt) {
        const auto nothingAfterPipe = [] {};
        const auto nothingAfterBlock = [](const GameItems&) {};
        meetLevel(mover, items, dt, nothingAfterPipe, nothingAfterBlock);
    }

    std::vector<std::unique_ptr<GameItems>> items;
};
