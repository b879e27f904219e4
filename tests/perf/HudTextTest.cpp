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
    // The clock starts at 400 and falls at twice real time: a sixtieth of a second later it stands at 399.97.
    EXPECT_EQ(shown(mainGame->timeText), "399");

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

    EXPECT_EQ(shown(mainGame->timeText), "399");  // 399.9 after four frames

    // One second of play takes two units off the clock: 64 frames in all leave it at 397.87.
    harness.frames(60);
    EXPECT_EQ(shown(mainGame->timeText), "397");
}

}  // namespace
