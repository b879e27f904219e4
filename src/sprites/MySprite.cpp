#include "sprites/MySprite.h"

MySprite::MySprite() : sf::RectangleShape(sf::Vector2f(0.f, 0.f)) {}

sf::FloatRect MySprite::getCollisionBox() const {
    const sf::Vector2f position = getPosition();
    return {position.x + collisionBox.left, position.y + collisionBox.top, collisionBox.width, collisionBox.height};
}

void MySprite::update(float) {}

void MySprite::handleInput(float) {}
