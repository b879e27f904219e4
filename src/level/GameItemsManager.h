#pragma once

#include "sprites/GameItems.h"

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

    std::vector<std::unique_ptr<GameItems>> items;
};
