#include "level/Pipe.h"

#include "level/LevelFixture.h"
#include "sprites/Collision.h"

#include <gtest/gtest.h>

namespace {

const sf::Vector2f kPipeAt(1000.f, 600.f);
const sf::Vector2f kSmallHero(50.f, 50.f);
const sf::Vector2f kBigHero(50.f, 100.f);

class PipeTest : public ::testing::Test {
protected:
    PipeTest() {
        pipe.setItemSize(SizeableItem::kSmall);
        pipe.setPosition(kPipeAt);
        pipe.alive = true;
    }

    // A hero-sized sprite with the given shape, position and velocity; the response reads nothing else.
    MySprite& place(sf::Vector2f size, sf::Vector2f position, sf::Vector2f speed, bool airborne = true) {
        hero.setSize(size);
        hero.collisionBox = {0.f, 0.f, size.x, size.y};
        hero.setPosition(position);
        hero.velocity = speed;
        hero.airborne = airborne;
        return hero;
    }

    level_fixture::GraphicsContext graphics;
    Pipe pipe;
    MySprite hero;
};

TEST_F(PipeTest, SmallPipeIsSolidOverItsWholeShape) {
    EXPECT_TRUE(pipe.collidable);
    EXPECT_EQ(pipe.typeCode, TypeCode::Pipe);
    EXPECT_EQ(pipe.getSize(), sf::Vector2f(110.f, 110.f));
    EXPECT_EQ(pipe.collisionBox, sf::FloatRect(0.f, 0.f, 110.f, 110.f));
}

TEST_F(PipeTest, FallingHeroAboveTheSevenTenthsLineLandsOnTop) {
    place(kSmallHero, {1000.f, 551.f}, {0.f, 300.f});
    ASSERT_TRUE(Collision::checkBoundingBox(&hero, &pipe));

    pipe.collisionResponse(&hero, 0.f);

    EXPECT_EQ(hero.getPosition(), sf::Vector2f(1000.f, 550.f));
    EXPECT_EQ(hero.velocity.y, 0.f);
    EXPECT_FALSE(hero.airborne);
}

TEST_F(PipeTest, HeroExactlyOnTheLineStillLands) {
    place(kSmallHero, {1020.f, 565.f}, {0.f, 0.f});  // 565 + 35 = 600, the pipe's top

    pipe.collisionResponse(&hero, 0.f);

    EXPECT_EQ(hero.getPosition(), sf::Vector2f(1020.f, 550.f));
}

TEST_F(PipeTest, LandingZeroesTheSidewaysSpeedOnlyWhenAirborne) {
    place(kSmallHero, {1000.f, 560.f}, {225.f, 10.f}, true);
    pipe.collisionResponse(&hero, 0.f);
    EXPECT_EQ(hero.velocity.x, 0.f);
    EXPECT_FALSE(hero.airborne);

    place(kSmallHero, {1000.f, 560.f}, {225.f, 10.f}, false);
    pipe.collisionResponse(&hero, 0.f);
    EXPECT_EQ(hero.velocity.x, 225.f);
    EXPECT_EQ(hero.getPosition().y, 550.f);
}

struct SideCase {
    const char* name;
    sf::Vector2f size;
    sf::Vector2f position;
    sf::Vector2f speed;
    float expectedX;
};

class PipeSideTest : public PipeTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(PipeSideTest, PushedOutSidewaysTwoPixelsClearKeepingYAndSpeed) {
    const SideCase& row = GetParam();
    place(row.size, row.position, row.speed, true);
    ASSERT_TRUE(Collision::checkBoundingBox(&hero, &pipe));

    pipe.collisionResponse(&hero, 0.f);

    EXPECT_EQ(hero.getPosition(), sf::Vector2f(row.expectedX, row.position.y));
    EXPECT_EQ(hero.velocity, row.speed);
    EXPECT_TRUE(hero.airborne);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, PipeSideTest,
    ::testing::Values(
        // Right edge 1054, one short of the middle 1055: out on the left, at 1000 - 50 - 2.
        SideCase{"LeftOfTheMiddle", kSmallHero, {1004.f, 580.f}, {0.f, 0.f}, 948.f},
        // Right edge exactly on the middle: out on the right, at 1000 + 110 + 2.
        SideCase{"OnTheMiddle", kSmallHero, {1005.f, 580.f}, {0.f, 0.f}, 1112.f},
        // A big hero 31 pixels above the top: its seven-tenths line is 70 down, below the top, so no landing.
        SideCase{"BigHeroTooLowToLand", kBigHero, {960.f, 569.f}, {0.f, 100.f}, 948.f},
        // Rising into the corner: never lifted onto the pipe, even from high enough to land.
        SideCase{"RisingHero", kSmallHero, {1080.f, 551.f}, {0.f, -500.f}, 1112.f}),
    [](const ::testing::TestParamInfo<SideCase>& info) { return std::string(info.param.name); });

}  // namespace
