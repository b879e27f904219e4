#include "core/Globals.h"
#include "screens/MainGame.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::GameHarness;

std::string shown(const sf::Text& text) {
    return text.getString().toAnsiString();
}

// The HUD texts are only handed a new string when the number changed; every change must still show in the next
// frame, and an unchanged number must keep showing.
TEST(HudText, ShowsEveryChangeOfScoreCoinsAndClock) {
    GameHarness harness;
    currentLevel = mainGame;
    harness.frames(1);
    EXPECT_EQ(shown(mainGame->scoreText), "000000");
    EXPECT_EQ(shown(mainGame->coinsText), "x00");
    const std::string clockBefore = shown(mainGame->timeText);

    mainGame->player.score = 1500;
    mainGame->player.coins = 7;
    harness.frames(1);
    EXPECT_EQ(shown(mainGame->scoreText), "001500");
    EXPECT_EQ(shown(mainGame->coinsText), "x07");

    harness.frames(1);  // nothing changed: the same strings stay
    EXPECT_EQ(shown(mainGame->scoreText), "001500");
    EXPECT_EQ(shown(mainGame->coinsText), "x07");

    mainGame->player.score = 1234567;  // longer than six digits
    harness.frames(1);
    EXPECT_EQ(shown(mainGame->scoreText), "1234567");

    // One second of play takes two units off the clock.
    harness.frames(60);
    EXPECT_NE(shown(mainGame->timeText), clockBefore);
    EXPECT_EQ(shown(mainGame->timeText), std::to_string(static_cast<int>(levelTime)));
}

}  // namespace
