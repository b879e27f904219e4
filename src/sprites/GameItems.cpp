#include "sprites/GameItems.h"

#include "core/Globals.h"
#include "sprites/Animation.h"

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

void GameItems::catchUpAnimation(float dt, std::uint64_t steps) {
    if (currentAnimation == nullptr || steps == 0) {
        return;
    }
    currentAnimation->animateRepeatedly(dt, steps);
    setTextureRect(currentAnimation->getCurrentFrame());
}
