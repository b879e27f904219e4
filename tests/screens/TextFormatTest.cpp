/*
 * Pins down the exact text that TextFormat gives for numbers, scores, run times, time gaps, coins
 * and lives. The number and time formats run from tables of input and expected text, with the
 * limits of the integer types among the rows. The last two tests build a GameHarness, because the
 * score, coin and lives texts belong to screen objects and take their values from the hero.
 */
#include "core/Globals.h"
#include "screens/Lives.h"
#include "screens/MainGame.h"
#include "screens/TextFormat.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <string>

using namespace testing_support;

namespace {

// One value in both forms. Six characters is the score's minimum width, not a limit: 300 becomes
// 000300, while 1000000 keeps its seven digits.
struct NumberCase {
    int value;
    const char* decimal;
    const char* score;
};

// INT_MIN has no positive counterpart in an int, so its row would catch a conversion that negates
// the value first.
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

// The largest count would overflow if it were multiplied by 1000 before the division, so whole
// seconds have to come out first. It leaves 15 steps over, and 15 * 1000 / 240 gives the 062 at
// the end of its text.
struct RunTimeCase {
    std::uint64_t steps;
    const char* text;
};

// 240 steps a second: one step is 4.1666 ms, and the thousandths are cut, never rounded up.
const RunTimeCase kRunTimes[] = {
    {0, "0:00.000"},
    {1, "0:00.004"},
    {2, "0:00.008"},
    {3, "0:00.012"},
    {239, "0:00.995"},
    {240, "0:01.000"},
    {241, "0:01.004"},
    {14399, "0:59.995"},
    {14400, "1:00.000"},
    {240 * 125 + 60, "2:05.250"},
    {240 * 599 + 239, "9:59.995"},
    {240 * 600, "10:00.000"},
    {240 * (12 * 60 + 34) + 136, "12:34.566"},  // 136 steps are 566.66 ms
    {240 * (12 * 60 + 34) + 137, "12:34.570"},
    {240ull * 60 * 60 * 4, "240:00.000"},  // the longest replay: four hours, still in minutes
    {std::numeric_limits<std::uint64_t>::max(), "1281023894007607:45.062"},
};

class RunTimeText : public testing::TestWithParam<RunTimeCase> {};

TEST_P(RunTimeText, IsMinutesSecondsAndCutMilliseconds) {
    EXPECT_EQ(TextFormat::runTimeText(GetParam().steps), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(TextFormat, RunTimeText, testing::ValuesIn(kRunTimes));

// The thousandths are cut from the size of the gap, not rounded down: -80 steps are a third of a
// second and give -0.333. Minutes appear from 14400 steps on, and the seconds then take two
// digits: 15000 steps are 62.5 s, written +1:02.500.
struct GapCase {
    std::int64_t steps;
    const char* text;
};

// Zero takes the plus sign. The size of the lowest 64-bit value, 2^63, does not fit a signed
// 64-bit integer, so it has to be handled as unsigned.
const GapCase kGaps[] = {
    {0, "+0.000"},
    {1, "+0.004"},
    {-1, "-0.004"},
    {300, "+1.250"},
    {-80, "-0.333"},
    {-240, "-1.000"},
    {14399, "+59.995"},
    {-14399, "-59.995"},
    {14400, "+1:00.000"},
    {240 * 62 + 120, "+1:02.500"},
    {-(240 * 62 + 120), "-1:02.500"},
    {240 * 600, "+10:00.000"},
    {std::numeric_limits<std::int64_t>::min(), "-640511947003803:52.533"},
};

class GapText : public testing::TestWithParam<GapCase> {};

TEST_P(GapText, IsSignedSecondsThenMinutes) {
    EXPECT_EQ(TextFormat::gapText(GetParam().steps), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(TextFormat, GapText, testing::ValuesIn(kGaps));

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
    // Right before a frame has run, because it is worked out from the hero's score on the call.
    // The drawn texts below need the update first.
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

    // The second round repeats the call with nothing changed, so a string or position that built
    // up from call to call would show.
    for (int run = 0; run < 2; ++run) {
        TextFormat::setLivesText(hero);
        EXPECT_EQ(count.getString().toAnsiString(), "3");
        EXPECT_EQ(count.getPosition(), sf::Vector2f(590.f, 390.f));
        // sf::Text keeps a pointer to its font rather than a copy, so the address tells which font
        // is in use.
        EXPECT_EQ(count.getFont(), &lives->font);
        EXPECT_EQ(count.getCharacterSize(), 30u);
        EXPECT_EQ(count.getFillColor(), sf::Color::White);
    }

    hero.lifeCount = 0;
    // No lives left is still written as a digit, not as an empty text.
    TextFormat::setLivesText(hero);
    EXPECT_EQ(count.getString().toAnsiString(), "0");
}

}  // namespace
