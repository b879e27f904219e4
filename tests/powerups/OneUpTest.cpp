/*
 * Checks that touching a one-up adds one life and plays its sound, without growing the hero or
 * scoring points.
 */
#include "powerups/PowerUpFixture.h"

using testing_support::isPlaying;

using OneUpTest = PowerUpFixture;

TEST_F(OneUpTest, GivesALifeWithItsSound) {
    MoveablesManager::release(TypeCode::OneUp, {300.f, 550.f});
    // Overlaps the one-up by only 10 pixels across, 340 to 350.
    hero->setPosition(340.f, 560.f);
    const int lives = hero->lifeCount;

    step(0.01f);

    EXPECT_EQ(hero->lifeCount, lives + 1);
    EXPECT_TRUE(isPlaying("1UP"));
    EXPECT_FALSE(entry(kFirstOneUp).alive);
    EXPECT_EQ(hero->powerState, Pemble::kSmall);
    EXPECT_EQ(hero->score, 0);
}
