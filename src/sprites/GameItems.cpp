#include "sprites/GameItems.h"

#include "core/Globals.h"

void GameItems::collisionResponse(MySprite* other, float dt) {
    // The tested item answering to itself through this default would recurse without end; every chain of
    // forwarding calls ends at currentItem, so stopping there is enough.
    if (currentItem != nullptr && currentItem != this) {
        currentItem->collisionResponse(other, dt);
    }
}

void GameItems::showTexture(const std::string& fileName) {
    texture = TextureCache::load(fileName);
    setTexture(texture.get(), false);
}
