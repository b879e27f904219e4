#include "screens/ScreenFixture.h"

#include <functional>
#include <ostream>
#include <string>

using namespace screen_fixture;
using testing_support::GameHarness;

// Every way from one screen to the next, each driven the way the player gets there. The hero has two lives left
// in every row, so a lives count set on the way shows "2".
struct Transition {
    const char* name;
    std::function<Level*()> from;
    std::function<void(GameHarness&)> drive;
    std::function<Level*()> to;
    bool setsLivesCount;

    // Failures name the case rather than dumping its bytes.
    friend void PrintTo(const Transition& c, std::ostream* os) { *os << c.name; }
};

class ScreenFlowTest : public ::testing::TestWithParam<Transition> {};

TEST_P(ScreenFlowTest, LeadsToTheNextScreen) {
    const Transition& t = GetParam();
    GameHarness harness;
    mainGame->player.lifeCount = 2;
    lives->countText.setString("");
    currentLevel = t.from();
    if (currentLevel == mainGame) {
        enterEmptyLevel();
    }

    t.drive(harness);

    EXPECT_EQ(current(), t.to());
    EXPECT_EQ(lives->countText.getString(), t.setsLivesCount ? "2" : "");
    EXPECT_FLOAT_EQ(timer, 0.f);
}

namespace {
Level* menuScreen() {
    return mainMenu;
}
Level* howToPlayScreen() {
    return howToPlay;
}
Level* livesScreen() {
    return lives;
}
Level* gameScreen() {
    return mainGame;
}
Level* gameOverScreen() {
    return gameOver;
}
Level* timeUpScreen() {
    return timeUp;
}
Level* youWinScreen() {
    return youWin;
}

void click(GameHarness& harness, int x, int y) {
    harness.mouse(x, y, true);
    harness.frames(1, kStep);
}

void dieWith(GameHarness& harness, int livesBefore) {
    mainGame->player.lifeCount = livesBefore;
    mainGame->player.die();
    waitOutDeath(harness);
}

void runOutOfTime(GameHarness& harness) {
    levelTime = 1.f;  // the first step takes the clock below 1
    harness.frames(1, kStep);
    ASSERT_FALSE(mainGame->player.alive);
    waitOutDeath(harness);
}

void finishTheLevel(GameHarness& harness) {
    Pemble& hero = mainGame->player;
    hero.setPosition(11000.f, kFloorTop - 50.f);
    hero.levelEnd = true;
    timeStopped = true;
    levelTime = 2.5f;
    // The last two units of the clock, one every 0.02 s or more, then the three seconds of the final wait.
    ASSERT_NE(stepsUntil(
                  harness, [] { return mainGame->timeText.getString() == "0"; }, 20),
              -1);
    waitOut(harness, 3.f);
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    ScreenFlow, ScreenFlowTest,
    ::testing::Values(
        Transition{"MainMenuStartToLives", menuScreen, [](GameHarness& h) { click(h, 400, 505); }, livesScreen, true},
        Transition{"MainMenuToHowToPlay", menuScreen, [](GameHarness& h) { click(h, 400, 560); }, howToPlayScreen,
                   false},
        Transition{"HowToPlayStartToLives", howToPlayScreen, [](GameHarness& h) { click(h, 800, 650); }, livesScreen,
                   true},
        Transition{"LivesToMainGameAfter3s", livesScreen, [](GameHarness& h) { waitOut(h, 3.f); }, gameScreen, false},
        Transition{"DeathWithLivesLeftToLives", gameScreen, [](GameHarness& h) { dieWith(h, 3); }, livesScreen, true},
        Transition{"LastDeathToGameOver", gameScreen, [](GameHarness& h) { dieWith(h, 1); }, gameOverScreen, false},
        Transition{"DeathByTheClockToTimeUp", gameScreen, runOutOfTime, timeUpScreen, false},
        Transition{"CountDownDoneToYouWin", gameScreen, finishTheLevel, youWinScreen, false},
        Transition{"GameOverToMainMenuAfter6s", gameOverScreen, [](GameHarness& h) { waitOut(h, 6.f); }, menuScreen,
                   false},
        Transition{"TimeUpToLivesAfter3s", timeUpScreen, [](GameHarness& h) { waitOut(h, 3.f); }, livesScreen, true},
        Transition{"YouWinToMainMenuAfter17s", youWinScreen, [](GameHarness& h) { waitOut(h, 17.f); }, menuScreen,
                   false}),
    [](const auto& info) { return std::string(info.param.name); });
