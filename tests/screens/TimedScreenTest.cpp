#include "screens/ScreenFixture.h"

using namespace screen_fixture;
using testing_support::GameHarness;

TEST(TimedScreen, LivesSwitchesInTheFrameThatReachesThreeSeconds) {
    GameHarness harness;
    currentLevel = lives;
    harness.frames(2, 1.f);
    EXPECT_EQ(current(), lives);
    EXPECT_FLOAT_EQ(timer, 2.f);
    harness.frames(1, 1.f);
    EXPECT_EQ(current(), mainGame);
    EXPECT_FLOAT_EQ(timer, 0.f);
}

TEST(TimedScreen, ALongFrameOnGameOverIsNotEnoughAndTheRestIsDropped) {
    GameHarness harness;
    currentLevel = gameOver;
    harness.frames(1, 5.f);
    EXPECT_EQ(current(), gameOver);
    harness.frames(1, 4.f);  // 9 s: switches, and the 3 s beyond the wait are not carried over
    EXPECT_EQ(current(), mainMenu);
    EXPECT_FLOAT_EQ(timer, 0.f);
}

TEST(TimedScreen, TimeUpShowsTheLivesLeftOnTheLivesScreen) {
    GameHarness harness;
    mainGame->player.lifeCount = 2;
    lives->countText.setString("");
    currentLevel = timeUp;
    harness.frames(1, 2.5f);
    EXPECT_EQ(current(), timeUp);
    EXPECT_EQ(lives->countText.getString(), "");
    harness.frames(1, 0.5f);
    EXPECT_EQ(current(), lives);
    EXPECT_EQ(lives->countText.getString(), "2");
    EXPECT_EQ(lives->countText.getPosition(), sf::Vector2f(590.f, 390.f));
    EXPECT_EQ(lives->countText.getCharacterSize(), 30u);
}

TEST(TimedScreen, KeysAndMouseChangeNothingOnTheStatusScreens) {
    GameHarness harness;
    for (Level* screen : {static_cast<Level*>(lives), static_cast<Level*>(gameOver), static_cast<Level*>(timeUp),
                          static_cast<Level*>(youWin)}) {
        currentLevel = screen;
        harness.hold(KeyCode::Escape);
        harness.hold(KeyCode::Right);
        harness.mouse(400, 510, true);
        harness.frames(1, 0.5f);
        EXPECT_EQ(current(), screen);
        EXPECT_FALSE(mainGame->paused);
        harness.release(KeyCode::Escape);
        harness.release(KeyCode::Right);
        harness.mouse(400, 510, false);
        timer = 0.f;
    }
}
