/*
 * Checks the box test between two sprites, in which borders count as contact. Each case gives two
 * positions and two boxes, spriteAt() makes the sprites, and the check is asked in both orders. A
 * separate test moves one sprite between calls to show that the answer follows the current
 * position.
 */
#include "sprites/Collision.h"
#include "sprites/MySprite.h"

#include <gtest/gtest.h>

namespace {

constexpr float kBlock = 55.f;

// The left and top of a box are offsets from its sprite's position, not places in the world.
struct BoxCase {
    const char* name;
    sf::Vector2f positionA;
    sf::FloatRect boxA;
    sf::Vector2f positionB;
    sf::FloatRect boxB;
    bool touching;
};

MySprite spriteAt(sf::Vector2f position, sf::FloatRect box) {
    MySprite sprite;
    sprite.setPosition(position);
    sprite.collisionBox = box;
    return sprite;
}

const sf::FloatRect kBlockBox(0.f, 0.f, kBlock, kBlock);
// A box without size still takes part: it touches when its one point is inside the other box or on
// its border.
const sf::FloatRect kPoint(0.f, 0.f, 0.f, 0.f);

// Two blocks at 0 and 55 share an edge, since 0 + 55 = 55; at 55.01 they are apart. In the last
// row the first box ends at 15 + 40 = 55 and the second starts at 65 - 10 = 55, so they meet
// although the positions are 65 apart.
const BoxCase kCases[] = {
    {"SharedVerticalEdge", {0.f, 0.f}, kBlockBox, {55.f, 0.f}, kBlockBox, true},
    {"HundredthApartSideways", {0.f, 0.f}, kBlockBox, {55.01f, 0.f}, kBlockBox, false},
    {"SharedHorizontalEdge", {0.f, 0.f}, kBlockBox, {0.f, 55.f}, kBlockBox, true},
    {"HundredthApartVertically", {0.f, 0.f}, kBlockBox, {0.f, 55.01f}, kBlockBox, false},
    {"SharedCornerOnly", {0.f, 0.f}, kBlockBox, {55.f, 55.f}, kBlockBox, true},
    {"Overlapping", {0.f, 0.f}, kBlockBox, {30.f, 20.f}, kBlockBox, true},
    {"WhollyInside", {0.f, 0.f}, {0.f, 0.f, 200.f, 200.f}, {50.f, 50.f}, {0.f, 0.f, 10.f, 10.f}, true},
    {"OverlapInXOnly", {0.f, 0.f}, kBlockBox, {20.f, 100.f}, kBlockBox, false},
    {"OverlapInYOnly", {0.f, 0.f}, kBlockBox, {100.f, 20.f}, kBlockBox, false},
    {"PointInside", {20.f, 20.f}, kPoint, {0.f, 0.f}, kBlockBox, true},
    {"PointOnRightBorder", {55.f, 30.f}, kPoint, {0.f, 0.f}, kBlockBox, true},
    {"PointOnBottomLeftCorner", {0.f, 55.f}, kPoint, {0.f, 0.f}, kBlockBox, true},
    {"PointJustOutside", {55.01f, 30.f}, kPoint, {0.f, 0.f}, kBlockBox, false},
    {"PointAbove", {30.f, -0.01f}, kPoint, {0.f, 0.f}, kBlockBox, false},
    // The offsets move the box away from the shape: two shapes side by side whose boxes are apart do not touch.
    {"OffsetsSeparateBoxes", {0.f, 0.f}, {10.f, 0.f, 40.f, 55.f}, {55.f, 0.f}, {10.f, 0.f, 40.f, 55.f}, false},
    {"OffsetsMeetAtEdge", {0.f, 0.f}, {15.f, 0.f, 40.f, 55.f}, {65.f, 0.f}, {-10.f, 0.f, 40.f, 55.f}, true},
};

class CollisionCases : public testing::TestWithParam<BoxCase> {};

TEST_P(CollisionCases, ContactDoesNotDependOnArgumentOrder) {
    const BoxCase& c = GetParam();
    const MySprite a = spriteAt(c.positionA, c.boxA);
    const MySprite b = spriteAt(c.positionB, c.boxB);
    EXPECT_EQ(Collision::checkBoundingBox(&a, &b), c.touching);
    EXPECT_EQ(Collision::checkBoundingBox(&b, &a), c.touching);
}

INSTANTIATE_TEST_SUITE_P(Boxes, CollisionCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

// At x 150 the hero's box ends at 205, past the block's 200. At 300 it lies beyond the block's end
// at 255, and neither the high velocity nor the 500 wide shape, which would reach 700, makes it a
// contact.
TEST(Collision, ReadsThePositionAfreshAndIgnoresTheDrawnSize) {
    MySprite hero = spriteAt({0.f, 0.f}, kBlockBox);
    MySprite block = spriteAt({200.f, 0.f}, kBlockBox);
    block.setSize({500.f, 500.f});  // the drawn shape plays no part
    EXPECT_FALSE(Collision::checkBoundingBox(&hero, &block));
    hero.setPosition(150.f, 0.f);
    EXPECT_TRUE(Collision::checkBoundingBox(&hero, &block));
    hero.velocity = {1000.f, 0.f};
    hero.setPosition(300.f, 0.f);
    EXPECT_FALSE(Collision::checkBoundingBox(&hero, &block));
}

}  // namespace
