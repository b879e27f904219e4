#include "sprites/GameItems.h"

#include "app/Globals.h"

void GameItems::collisionResponse(MySprite* other, float dt) {
    if (currentItem != nullptr) {
        currentItem->collisionResponse(other, dt);
    }
}

void GameItems::showTexture(const std::string& fileName) {
    texture = TextureCache::load(fileName);
    setTexture(texture.get(), false);
}
