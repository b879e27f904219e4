/*
 * Checks what a mushroom does to the hero on touch, depending on his size. Each test overlaps the
 * two, runs one short step and reads the hero's state, score and the pool entry.
 */
#include "powerups/PowerUpFixture.h"

using testing_support::isPlaying;

using MushroomTest = PowerUpFixture;

TEST_F(MushroomTest, MakesASmallHeroBigAndGoes) {
    MoveablesManager::release(TypeCode::Mushroom, {300.f, 550.f});
    hero->setPosition(320.f, 550.f);

    step(0.01f);

    EXPECT_EQ(hero->powerState, Pemble::kBig);
    EXPECT_EQ(hero->getSize(), sf::Vector2f(50.f, 100.f));
    EXPECT_EQ(hero->getPosition(), sf::Vector2f(320.f, 500.f));  // grown upwards, feet in place
    EXPECT_EQ(hero->score, 1000);
    EXPECT_TRUE(isPlaying("PowerUp"));
    EXPECT_FALSE(entry(kFirstMushroom).alive);
    // Still moved in the frame it was taken.
    EXPECT_FLOAT_EQ(entry(kFirstMushroom).getPosition().x, 301.25f);
}

TEST_F(MushroomTest, GivesABigHeroOnlyThePoints) {
    hero->powerUp();
    // Cleared after the power-up, so the 1000 points below can come only from the mushroom.
    hero->score = 0;
    MoveablesManager::release(TypeCode::Mushroom, {300.f, 550.f});
    // A big hero is 100 tall, so y 500 puts his feet at 600, level with the mushroom's bottom.
    hero->setPosition(320.f, 500.f);

    step(0.01f);

    EXPECT_EQ(hero->powerState, Pemble::kBig);
    EXPECT_EQ(hero->getSize(), sf::Vector2f(50.f, 100.f));
    EXPECT_EQ(hero->getPosition(), sf::Vector2f(320.f, 500.f));
    EXPECT_EQ(hero->score, 1000);
    EXPECT_FALSE(entry(kFirstMushroom).alive);
}
