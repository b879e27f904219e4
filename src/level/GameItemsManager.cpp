#include "level/GameItemsManager.h"

#include "core/Globals.h"
#include "sprites/Collision.h"
#include "sprites/ScreenCulling.h"

void GameItemsManager::add(std::unique_ptr<GameItems> item) {
    items.push_back(std::move(item));
}

void GameItemsManager::updateItems(MySprite* hero, float dt) {
    if (!hero->alive) {
        return;
    }
    // Assume the hero is in the air; the landing rule of whatever block or pipe he stands on clears it again, so
    // after the pass `airborne` says whether he stands on anything.
    hero->airborne = true;
    // By index, with the length read afresh: an item added during the pass is visited in the same pass. Items are
    // handled strictly in order, so an earlier item moves the hero before a later one is tested.
    for (std::size_t i = 0; i < items.size(); ++i) {
        GameItems* item = items[i].get();
        if (item == nullptr || !item->alive) {
            continue;
        }
        currentItem = item;
        if (Collision::checkBoundingBox(hero, item) && item->collidable) {
            item->collisionResponse(hero, dt);
        }
        item->update(dt);
    }
}

void GameItemsManager::drawItems(sf::RenderWindow* window) {
    // Only a screenful of a long level is ever in view; the rest would cost a draw each and show nothing.
    for (const auto& item : items) {
        if (item != nullptr && item->alive && !ScreenCulling::whollyOffScreen(*window, *item)) {
            window->draw(*item);
        }
    }
}

std::vector<GameItems*> GameItemsManager::getItems() const {
    std::vector<GameItems*> copy;
    copy.reserve(items.size());
    for (const auto& item : items) {
        copy.push_back(item.get());
    }
    return copy;
}
