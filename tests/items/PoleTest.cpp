/*
 * Checks what holding the pole does to the hero and to the globals flagSliding, timeStopped and
 * timer. The first contact pays by height, stops the music and sets the flag sliding; later
 * contacts pay nothing but keep adding their time to timer until the level ends. The tests call
 * collisionResponse directly, so the store's pass and its overlap test take no part.
 */
#include "items/Pole.h"

#include "audio/AudioManager.h"
#include "core/Globals.h"
#include "level/LevelFixture.h"
#include "player/Pemble.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace testing_support;

namespace {

constexpr float kPoleX = 1000.f;

class PoleTest : public ::testing::Test {
protected:
    PoleTest() {
        pole.setPosition(kPoleX, 100.f);
        pole.alive = true;
        silence();
    }

    // The hero holding the pole at height y; the pole is asked to respond as the item store would.
    void grabAt(float y, float dt = kFrame) {
        // Smaller y is higher up the pole, and dt is what one contact adds to the shared timer.
        hero.setPosition(kPoleX - 20.f, y);
        pole.collisionResponse(&hero, dt);
    }

    level_fixture::GraphicsContext graphics;
    ScopedGlobals globals;
    SoundBoard board;
    Pemble hero;
    Pole pole;
};

struct HeightCase {
    const char* name;
    float y;
    int points;
    bool extraLife;
};

class PoleHeightTest : public PoleTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(PoleHeightTest, FirstTouchScoresByTheTruncatedHeight) {
    const HeightCase& row = GetParam();
    // Music has to be playing beforehand, or finding it silent below would prove nothing.
    AudioManager::playMusicbyName("LevelTheme", true);

    grabAt(row.y);

    EXPECT_EQ(hero.score, row.points);
    EXPECT_EQ(hero.lifeCount, row.extraLife ? 4 : 3);
    EXPECT_EQ(isPlaying("1UP"), row.extraLife);
    EXPECT_TRUE(isPlaying("FlagMove"));
    EXPECT_FALSE(musicPlaying());
    EXPECT_TRUE(pole.triggered);
    EXPECT_TRUE(flagSliding);
    EXPECT_TRUE(timeStopped);
    EXPECT_FALSE(hero.controlsEnabled);
    EXPECT_EQ(hero.velocity, sf::Vector2f(0.f, 330.f));
}

// The rows sit on both sides of each limit: 453.9 is cut to 453 and pays 400, while 454 pays 100;
// 367 pays 400 but 366 pays 800. Only the highest band, from 192 upwards, adds a life.
INSTANTIATE_TEST_SUITE_P(
    Heights, PoleHeightTest,
    ::testing::Values(HeightCase{"Low", 500.f, 100, false}, HeightCase{"JustAbove453", 454.f, 100, false},
                      HeightCase{"TruncatedTo453", 453.9f, 400, false}, HeightCase{"At367", 367.f, 400, false},
                      HeightCase{"At366", 366.f, 800, false}, HeightCase{"At280", 280.f, 800, false},
                      HeightCase{"At279", 279.f, 4000, false}, HeightCase{"At193", 193.f, 4000, false},
                      HeightCase{"At192", 192.f, 8000, true}, HeightCase{"Top", 100.f, 8000, true}),
    [](const ::testing::TestParamInfo<HeightCase>& info) { return std::string(info.param.name); });

TEST_F(PoleTest, SecondTouchGivesNoBonusAndDoesNotRestartTheFlag) {
    grabAt(150.f);
    ASSERT_EQ(hero.score, 8000);
    flagSliding = false;  // the flag has arrived meanwhile
    silence();

    grabAt(150.f);

    EXPECT_EQ(hero.score, 8000);
    EXPECT_EQ(hero.lifeCount, 4);
    EXPECT_FALSE(flagSliding);
    EXPECT_FALSE(isPlaying("FlagMove"));
    EXPECT_TRUE(timeStopped);  // every frame on the pole stops the clock
}

TEST_F(PoleTest, LevelEndsAfterTwoSecondsOfContactOnTheSharedTimer) {
    // Three contacts of 0.5 s reach 1.5 s, and the fourth reaches the 2 s limit.
    for (int i = 0; i < 3; ++i) {
        grabAt(580.f, 0.5f);
    }
    EXPECT_FALSE(hero.levelEnd);
    EXPECT_FLOAT_EQ(timer, 1.5f);

    grabAt(580.f, 0.5f);

    EXPECT_TRUE(hero.levelEnd);
    EXPECT_EQ(timer, 0.f);
    EXPECT_EQ(hero.velocity, sf::Vector2f(0.f, 0.f));  // at the foot of the pole
}

TEST_F(PoleTest, TimeAlreadyOnTheSharedTimerShortensTheWait) {
    // 1.95 + 0.1 = 2.05 s, so one contact is enough.
    timer = 1.95f;

    grabAt(400.f, 0.1f);

    EXPECT_TRUE(hero.levelEnd);
    EXPECT_EQ(timer, 0.f);
}

}  // namespace
