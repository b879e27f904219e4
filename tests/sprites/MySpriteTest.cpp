/*
 * Pins down the state a new sprite starts with and what the base class does by itself: its
 * collision box moves with its position, while its update and input handling move nothing.
 */
#include "sprites/Cursor.h"
#include "sprites/MySprite.h"

#include <gtest/gtest.h>

namespace {

// Takes the sprite by reference to the base, so a Cursor can be held to the same values as a plain
// MySprite.
void expectFreshSprite(const MySprite& sprite) {
    EXPECT_EQ(sprite.getSize(), sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(sprite.getPosition(), sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(sprite.velocity, sf::Vector2f(0.f, 0.f));
    EXPECT_FALSE(sprite.alive);
    EXPECT_EQ(sprite.collisionBox, sf::FloatRect(0.f, 0.f, 0.f, 0.f));
    EXPECT_FALSE(sprite.collidable);
    EXPECT_EQ(sprite.input, nullptr);
    EXPECT_FLOAT_EQ(sprite.baseSpeed, 220.f);
    EXPECT_FLOAT_EQ(sprite.gravity, 2156.f);
    EXPECT_EQ(sprite.typeCode, 0);
    EXPECT_FALSE(sprite.invincible);
    EXPECT_FALSE(sprite.airborne);
    EXPECT_FLOAT_EQ(sprite.invincibleTime, 0.f);
}

TEST(MySprite, StartsEmptyWithTheGameSpeedAndGravity) {
    expectFreshSprite(MySprite());
}

TEST(MySprite, CursorIsAPlainSprite) {
    expectFreshSprite(Cursor());
}

// The stored box is an offset added at each request: -20 + 5 = -15 after the second move.
TEST(MySprite, CollisionBoxFollowsThePosition) {
    MySprite sprite;
    sprite.collisionBox = {5.f, 10.f, 40.f, 45.f};
    sprite.setPosition(100.f, 200.f);
    EXPECT_EQ(sprite.getCollisionBox(), sf::FloatRect(105.f, 210.f, 40.f, 45.f));
    sprite.setPosition(-20.f, 0.f);
    EXPECT_EQ(sprite.getCollisionBox(), sf::FloatRect(-15.f, 10.f, 40.f, 45.f));
}

// The velocity is not applied by the base update: a full second at 300 would otherwise take x from
// 10 to 310.
TEST(MySprite, BaseUpdateAndInputLeaveTheSpriteWhereItIs) {
    MySprite sprite;
    sprite.setPosition(10.f, 20.f);
    sprite.velocity = {300.f, -100.f};
    sprite.update(1.f);
    sprite.handleInput(1.f);
    EXPECT_EQ(sprite.getPosition(), sf::Vector2f(10.f, 20.f));
    EXPECT_EQ(sprite.velocity, sf::Vector2f(300.f, -100.f));
}

}  // namespace
