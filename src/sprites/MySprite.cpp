/*
 * Gives a sprite its empty starting shape, its world box and update steps that do nothing, and
 * draws it between steps.
 */
#include "sprites/MySprite.h"

MySprite::MySprite() : sf::RectangleShape(sf::Vector2f(0.f, 0.f)) {}

sf::FloatRect MySprite::getCollisionBox() const {
    const sf::Vector2f position = getPosition();
    return {position.x + collisionBox.left, position.y + collisionBox.top, collisionBox.width, collisionBox.height};
}

void MySprite::update(float) {}

void MySprite::handleInput(float) {}

void MySprite::drawBetweenSteps(sf::RenderTarget& target, float through) const {
    const sf::Vector2f offset = drawnPosition(through) - getPosition();
    if (offset.x == 0.f && offset.y == 0.f) {
        target.draw(*this);
        return;
    }
    // The shift is added for this drawing alone: a sprite at x 100 due at 97 gets -3.
    target.draw(*this, sf::RenderStates(sf::Transform().translate(offset)));
}
