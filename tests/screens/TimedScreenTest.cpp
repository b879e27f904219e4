#include "screens/ScreenFixture.h"

using namespace screen_fixture;
using testing_support::GameHarness;

TEST(TimedScreen, LivesSwitchesInTheStepThatReachesThreeSeconds) {
    GameHarness harness;
    currentLevel = lives;
    harness.frames(120, 1.f / 60.f);  // two seconds at 60 frames a second
    EXPECT_EQ(current(), lives);
    EXPECT_NEAR(timer, 2.f, 1e-4f);
    waitOut(harness, 1.f);
    EXPECT_EQ(current(), mainGame);
    EXPECT_FLOAT_EQ(timer, 0.f);
}

TEST(TimedScreen, AStallOnGameOverCountsAsAQuarterSecondAndNothingBeyondTheWaitIsKept) {
    GameHarness harness;
    currentLevel = gameOver;
    harness.frames(1, 5.f);
    EXPECT_EQ(current(), gameOver);
    EXPECT_NEAR(timer, 0.25f, 1e-4f);
    harness.frames(22, 5.f);  // 5.75 s of game time
    EXPECT_EQ(current(), gameOver);
    // The switch comes within the next two stalls (the timer adds float steps, which may leave it a hair short of
    // 6 s after the 1440th); the steps after it run on the menu and the timer stays 0.
    harness.frames(2, 5.f);
    EXPECT_EQ(current(), mainMenu);
    EXPECT_FLOAT_EQ(timer, 0.f);
}

TEST(TimedScreen, TimeUpShowsTheLivesLeftOnTheLivesScreen) {
    GameHarness harness;
    mainGame->player.lifeCount = 2;
    lives->countText.setString("");
    currentLevel = timeUp;
    harness.frames(stepsIn(2.5f), kStep);
    EXPECT_EQ(current(), timeUp);
    EXPECT_EQ(lives->countText.getString(), "");
    waitOut(harness, 0.5f);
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
