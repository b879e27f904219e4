/*
 * Works out from positions and sizes, not from the collision boxes, how a mover meets an item, and
 * then moves the mover clear of it.
 */
#include "sprites/Contact.h"

#include "sprites/MySprite.h"

bool Contact::landsOnTop(const MySprite& mover, const MySprite& item, double landingLine) {
    const double moverTop = mover.getPosition().y;
    const double moverHeight = mover.getSize().y;
    const double itemTop = item.getPosition().y;
    // With a line of 0.75 and a mover 40 high at y 100, an item whose top is at 130 or lower down
    // is landed on.
    return itemTop >= moverTop + landingLine * moverHeight && mover.velocity.y >= 0.f;
}

bool Contact::hitFromBelow(const MySprite& mover, const MySprite& item, double bumpLine) {
    const sf::Vector2f p = mover.getPosition();
    const sf::Vector2f s = mover.getSize();
    const sf::Vector2f b = item.getPosition();
    const sf::Vector2f z = item.getSize();
    return mover.velocity.y <= 0.f &&
           static_cast<double>(p.y) >= static_cast<double>(b.y) + bumpLine * static_cast<double>(z.y) &&
           p.x + s.x > b.x && b.x + z.x > p.x;
}

void Contact::land(MySprite& mover, const MySprite& item) {
    mover.velocity.y = 0.f;
    // A mover already standing keeps its walking speed.
    if (mover.airborne) {
        mover.airborne = false;
        mover.velocity.x = 0.f;
    }
    mover.setPosition(mover.getPosition().x, item.getPosition().y - mover.getSize().y);
}

void Contact::pushOutSideways(MySprite& mover, const MySprite& item, float gap) {
    const sf::Vector2f p = mover.getPosition();
    const sf::Vector2f s = mover.getSize();
    const sf::Vector2f b = item.getPosition();
    const sf::Vector2f z = item.getSize();
    // With gap 2, a mover 32 wide at x 100 and an item 64 wide at x 120: 132 is short of the
    // middle, 152, so x becomes 86.
    if (p.x + s.x >= b.x + 0.5f * z.x) {
        mover.setPosition(b.x + z.x + gap, p.y);
    } else {
        mover.setPosition(b.x - s.x - gap, p.y);
    }
}
