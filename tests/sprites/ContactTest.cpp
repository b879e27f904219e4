/*
 * Checks how a touch between a mover and an item is judged and resolved. landsOnTop() and
 * hitFromBelow() decide the side from the positions, the vertical velocity and a line given as a
 * fraction of the height. land() and pushOutSideways() then change the mover itself: its position,
 * and for a landing its velocity and airborne flag as well.
 */
#include "sprites/Contact.h"
#include "sprites/MySprite.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A 50 by 50 mover against a 55 by 55 item at (100, 200), with the line the blocks use.
constexpr double kLine = 0.65;
const sf::Vector2f kItemAt(100.f, 200.f);

MySprite sprite(sf::Vector2f position, sf::Vector2f size, sf::Vector2f velocity = {}) {
    MySprite made;
    made.setPosition(position);
    made.setSize(size);
    made.velocity = velocity;
    return made;
}

MySprite item() {
    return sprite(kItemAt, {55.f, 55.f});
}

// A mover's place and vertical speed with both answers expected. Y grows downward, so a negative
// speed means rising.
struct SideCase {
    const char* name;
    sf::Vector2f moverAt;
    float velocityY;
    bool landsOnTop;
    bool hitFromBelow;
};

// The item's top is at y 200 and its 0.65 line at 235.75; the mover's 0.65 line is 32.5 below its top.
const SideCase kSideCases[] = {
    {"ExactlyOnTheLandingLineLands", {100.f, 167.5f}, 0.f, true, false},
    {"JustBelowTheLandingLineDoesNot", {100.f, 167.6f}, 0.f, false, false},
    {"RisingDoesNotLand", {100.f, 160.f}, -10.f, false, false},
    {"RisingFromBelowTheBumpLineBumps", {100.f, 236.f}, -10.f, false, true},
    {"StillBelowTheBumpLineBumps", {100.f, 240.f}, 0.f, false, true},
    {"FallingBelowTheBumpLineDoesNot", {100.f, 240.f}, 10.f, false, false},
    {"AboveTheBumpLineDoesNot", {100.f, 235.f}, -10.f, false, false},
    {"SharedLeftEdgeIsNoBump", {50.f, 240.f}, -10.f, false, false},
    {"SharedRightEdgeIsNoBump", {155.f, 240.f}, -10.f, false, false},
};

class ContactSideTest : public ::testing::TestWithParam<SideCase> {};

TEST_P(ContactSideTest, DecidesTheSideOfTheTouch) {
    const SideCase& side = GetParam();
    const MySprite mover = sprite(side.moverAt, {50.f, 50.f}, {0.f, side.velocityY});
    EXPECT_EQ(Contact::landsOnTop(mover, item(), kLine), side.landsOnTop);
    EXPECT_EQ(Contact::hitFromBelow(mover, item(), kLine), side.hitFromBelow);
}

INSTANTIATE_TEST_SUITE_P(Sides, ContactSideTest, ::testing::ValuesIn(kSideCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContactTest, TheLineIsTheCallersOwn) {
    // The same touch lands on a block's 0.65 line and not on a pipe's 0.7.
    const MySprite mover = sprite({100.f, 166.f}, {50.f, 50.f});
    // The mover's line is at 166 + 32.5 = 198.5 here, above the item's top at 200, but at 166 + 35
    // = 201 with 0.7, below it.
    EXPECT_TRUE(Contact::landsOnTop(mover, item(), 0.65));
    EXPECT_FALSE(Contact::landsOnTop(mover, item(), 0.7));
}

// Standing on top means y 200 - 50 = 150. The vertical speed is cleared in both cases; the
// sideways 75 survives because the walker was not airborne, while the jumper loses its 225.
TEST(ContactTest, LandingStandsTheMoverOnTopAndStopsAWalkOnlyFromTheAir) {
    MySprite walker = sprite({90.f, 160.f}, {50.f, 50.f}, {75.f, 300.f});
    Contact::land(walker, item());
    EXPECT_EQ(walker.getPosition(), sf::Vector2f(90.f, 150.f));
    EXPECT_EQ(walker.velocity, sf::Vector2f(75.f, 0.f));

    MySprite jumper = sprite({90.f, 160.f}, {50.f, 50.f}, {225.f, 300.f});
    jumper.airborne = true;
    Contact::land(jumper, item());
    EXPECT_FALSE(jumper.airborne);
    EXPECT_EQ(jumper.velocity, sf::Vector2f(0.f, 0.f));
}

TEST(ContactTest, PushOutGoesToTheSideOfTheMiddleTheRightEdgeIsOn) {
    // The item's middle is at x 127.5: a right edge there is pushed right.
    MySprite onMiddle = sprite({77.5f, 210.f}, {50.f, 50.f});
    Contact::pushOutSideways(onMiddle, item(), 2.f);
    // Pushed right, the mover's left edge goes to the item's right edge plus the gap: 155 + 2 =
    // 157. Its y is left alone.
    EXPECT_EQ(onMiddle.getPosition(), sf::Vector2f(157.f, 210.f));

    MySprite leftOfMiddle = sprite({77.f, 210.f}, {50.f, 50.f});
    Contact::pushOutSideways(leftOfMiddle, item(), 2.f);
    // The right edge is at 127, short of the middle, so the mover goes left: 100 - 50 - 2 = 48.
    EXPECT_EQ(leftOfMiddle.getPosition(), sf::Vector2f(48.f, 210.f));
}

}  // namespace
