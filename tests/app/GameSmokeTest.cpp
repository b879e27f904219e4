/*
 * Builds the game through the harness and checks that ten frames without a test event leave the
 * main menu current.
 */
#include "core/Globals.h"
#include "screens/MainMenu.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace testing_support;

TEST(GameSmoke, StartsOnTheMainMenuWithTheWindowOfTheGame) {
    GameHarness harness;
    EXPECT_EQ(currentLevel, mainMenu);
    EXPECT_EQ(harness.game().window.getSize(), sf::Vector2u(1024, 768));
    harness.frames(10);
    EXPECT_EQ(currentLevel, mainMenu);
}
