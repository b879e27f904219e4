#include "core/Globals.h"
#include "screens/Lives.h"
#include "screens/MainGame.h"
#include "screens/TextFormat.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace testing_support;

namespace {

struct NumberCase {
    int value;
    const char* decimal;
    const char* score;
};

const NumberCase kNumbers[] = {
    {0, "0", "000000"},
    {7, "7", "000007"},
    {300, "300", "000300"},
    {99999, "99999", "099999"},
    {999999, "999999", "999999"},
    {1000000, "1000000", "1000000"},
    {1234567, "1234567", "1234567"},
    {-5, "-5", "0000-5"},  // padded in front of the sign: zeros up to six characters, nothing else
    {-123456, "-123456", "-123456"},
    {INT_MAX, "2147483647", "2147483647"},
    {INT_MIN, "-2147483648", "-2147483648"},
};

class NumberText : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberText, DecimalAndScoreForms) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(TextFormat::decimalText(c.value), c.decimal);
    EXPECT_EQ(TextFormat::scoreText(c.value), c.score);
}

INSTANTIATE_TEST_SUITE_P(Numbers, NumberText, testing::ValuesIn(kNumbers));

TEST(TextFormat, CoinCounterIsXZeroAndTheCount) {
    EXPECT_EQ(TextFormat::coinCounterText(0), "x00");
    EXPECT_EQ(TextFormat::coinCounterText(9), "x09");
}

// The HUD texts of the running game follow the hero's numbers from the next update on.
TEST(TextFormat, HudShowsTheHeroScoreAndCoins) {
    GameHarness harness;
    currentLevel = mainGame;
    mainGame->player.score = 1200;
    mainGame->player.coins = 4;
    EXPECT_EQ(mainGame->scoreString(), "001200");
    harness.frames(1);
    EXPECT_EQ(mainGame->scoreText.getString().toAnsiString(), "001200");
    EXPECT_EQ(mainGame->coinsText.getString().toAnsiString(), "x04");
}

TEST(TextFormat, LivesTextShowsTheCountInTheHudStyleAndIsRepeatable) {
    GameHarness harness;
    Pemble& hero = mainGame->player;
    hero.lifeCount = 3;
    const sf::Text& count = lives->countText;

    for (int run = 0; run < 2; ++run) {
        TextFormat::setLivesText(hero);
        EXPECT_EQ(count.getString().toAnsiString(), "3");
        EXPECT_EQ(count.getPosition(), sf::Vector2f(590.f, 390.f));
        EXPECT_EQ(count.getFont(), &lives->font);
        EXPECT_EQ(count.getCharacterSize(), 30u);
        EXPECT_EQ(count.getFillColor(), sf::Color::White);
    }

    hero.lifeCount = 0;
    TextFormat::setLivesText(hero);
    EXPECT_EQ(count.getString().toAnsiString(), "0");
}

}  // namespace
