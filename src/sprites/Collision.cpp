/*
 * Reports contact unless one box lies strictly beyond the other along x or y, so a right edge at
 * 32 meets a left edge at 32.
 */
#include "sprites/Collision.h"

#include "sprites/MySprite.h"

bool Collision::checkBoundingBox(const MySprite* a, const MySprite* b) {
    const sf::FloatRect boxA = a->getCollisionBox();
    const sf::FloatRect boxB = b->getCollisionBox();
    if (boxB.left > boxA.left + boxA.width) {
        return false;
    }
    if (boxA.left > boxB.left + boxB.width) {
        return false;
    }
    if (boxB.top > boxA.top + boxA.height) {
        return false;
    }
    return boxA.top <= boxB.top + boxB.height;
}
