// Whole games of the shipped level, played from the main menu through the real screens with a fixed frame time and
// scripted input, the way a player would.

#include "audio/AudioManager.h"
#include "core/Globals.h"
#include "enemies/EnemyManager.h"
#include "level/GameItemsManager.h"
#include "playthrough/Runner.h"
#include "screens/GameOver.h"
#include "screens/Lives.h"
#include "screens/MainGame.h"
#include "screens/MainMenu.h"
#include "screens/TimeUp.h"
#include "screens/YouWin.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

constexpr float kMaxFrameTime = 0.25f;  // the frame step counts no frame as longer than this
constexpr int kStartButtonX = 400;      // on the main menu's start button
constexpr int kStartButtonY = 510;
constexpr float kHeroStartX = 100.f;

const char* screenName(const Level* screen) {
    if (screen == mainMenu)
        return "main menu";
    if (screen == lives)
        return "lives";
    if (screen == mainGame)
        return "main game";
    if (screen == gameOver)
        return "game over";
    if (screen == timeUp)
        return "time up";
    if (screen == youWin)
        return "you win";
    return "other";
}

class Playthrough : public ::testing::Test {
protected:
    // Runs frames until `done` holds; false when `limitSeconds` of game time pass first.
    bool runUntil(const std::function<bool()>& done, float limitSeconds, const std::function<void()>& eachFrame = {}) {
        const double end = gameTime + limitSeconds;
        while (gameTime < end) {
            if (done()) {
                return true;
            }
            if (eachFrame) {
                eachFrame();
            }
            frame();
            noteScreen();
        }
        return done();
    }

    // One frame of the schedule's next length, drawn every `drawEvery`-th time.
    void frame() {
        const float dt = nextFrameTime();
        harness.game().frame(dt, frameCount % drawEvery == 0);
        ++frameCount;
        gameTime += std::min(dt, kMaxFrameTime);
    }

    void noteScreen() {
        const char* name = screenName(currentLevel);
        if (screens.empty() || screens.back() != name) {
            screens.push_back(name);
        }
    }

    // From the main menu: hold the left button on the start button, then wait out the lives screen.
    void startGame() {
        noteScreen();
        harness.mouse(kStartButtonX, kStartButtonY, true);
        // Held until the menu takes it: a frame shorter than a simulation step runs no step at all.
        ASSERT_TRUE(runUntil([] { return currentLevel != mainMenu; }, 0.1f));
        harness.mouse(kStartButtonX, kStartButtonY, false);
        ASSERT_EQ(currentLevel, lives);
        ASSERT_TRUE(runUntil([] { return currentLevel == mainGame; }, 3.5f));
    }

    void releaseKeys() {
        for (bool& key : harness.input().keys) {
            key = false;
        }
    }

    // Walks right into the first enemy, which the small hero does not survive.
    void walkIntoTheFirstEnemy() {
        const Pemble& hero = mainGame->player;
        harness.hold(KeyCode::Right);
        ASSERT_TRUE(runUntil([&] { return !hero.alive; }, 30.f)) << "the hero never met an enemy";
        harness.release(KeyCode::Right);
    }

    std::string lifeCountShown() const { return lives->countText.getString().toAnsiString(); }

    // Plays the whole level with the runner and checks the pole, the count-down and the screens on the way back.
    void playToVictory();

    GameHarness harness;
    std::vector<std::string> screens;
    std::function<float()> nextFrameTime = [] { return kFrame; };
    int drawEvery = 1;
    int frameCount = 0;
    double gameTime = 0.0;
};

TEST_F(Playthrough, VictoryFromTheMenuToTheFlagAndBack) {
    playToVictory();
}

void Playthrough::playToVictory() {
    startGame();
    Pemble& hero = mainGame->player;
    Runner runner;
    int scoreBeforePole = 0;
    ASSERT_TRUE(runUntil([&] { return hero.levelEnd || !hero.alive; }, 200.f,
                         [&] {
                             runner.steer(harness);
                             if (!timeStopped) {
                                 scoreBeforePole = hero.score;
                             }
                         }))
        << "stuck at x " << hero.getPosition().x;
    ASSERT_TRUE(hero.alive) << "the runner died at (" << hero.getPosition().x << ", " << hero.getPosition().y << ")";
    releaseKeys();
    const int scoreAfterPole = hero.score;
    // Lives gained on the way, unlike a new game's: the victory's new game must give its own three.
    hero.lifeCount = Pemble::kStartLives + 2;
    EXPECT_GE(scoreAfterPole - scoreBeforePole, 100) << "no height bonus for the pole";

    // The walk into the castle, then each whole unit left on the clock becomes 50 points.
    ASSERT_TRUE(runUntil([&] { return hero.getFillColor().a == 0; }, 10.f));
    const int wholeTimeAtCastle = static_cast<int>(levelTime);
    const int scoreAtCastle = hero.score;
    EXPECT_GT(wholeTimeAtCastle, 0);
    int lastScore = hero.score;
    ASSERT_TRUE(runUntil([] { return currentLevel == youWin; }, 20.f, [&] { lastScore = hero.score; }));
    EXPECT_EQ(lastScore, scoreAtCastle + 50 * wholeTimeAtCastle);
    EXPECT_GT(lastScore, scoreAfterPole);
    EXPECT_FALSE(musicLooping()) << "the victory track plays once";

    ASSERT_TRUE(runUntil([] { return currentLevel == mainMenu; }, 18.f));
    EXPECT_EQ(screens, (std::vector<std::string>{"main menu", "lives", "main game", "you win", "main menu"}));
    EXPECT_EQ(hero.lifeCount, Pemble::kStartLives);
    EXPECT_EQ(hero.coins, 0);
    EXPECT_EQ(hero.score, 0);
}

// The same game at other frame rates, steady and irregular: the steps are the same, so is the outcome.
struct Schedule {
    const char* name;
    float low;  // frame times are drawn between these; a steady rate has both equal
    float high;
    int stallOdds;  // about one frame in this many is a stall of 0.3 s; 0 for none
    int drawEvery;
    friend void PrintTo(const Schedule& s, std::ostream* os) { *os << s.name; }
};

class PlaythroughAtFrameRate : public Playthrough, public ::testing::WithParamInterface<Schedule> {};

TEST_P(PlaythroughAtFrameRate, VictoryFromTheMenuToTheFlagAndBack) {
    const Schedule& s = GetParam();
    std::mt19937 random(7);
    nextFrameTime = [&] {
        if (s.stallOdds > 0 && std::uniform_int_distribution<int>(1, s.stallOdds)(random) == 1) {
            return 0.3f;
        }
        return s.low == s.high ? s.low : std::uniform_real_distribution<float>(s.low, s.high)(random);
    };
    drawEvery = s.drawEvery;
    playToVictory();
}

INSTANTIATE_TEST_SUITE_P(Schedules, PlaythroughAtFrameRate,
                         ::testing::Values(Schedule{"Steady30", 1.f / 30.f, 1.f / 30.f, 0, 1},
                                           Schedule{"Steady144", 1.f / 144.f, 1.f / 144.f, 0, 5},
                                           Schedule{"Steady500", 1.f / 500.f, 1.f / 500.f, 0, 16},
                                           Schedule{"RandomWithStalls", 1.f / 500.f, 1.f / 20.f, 300, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Playthrough, DeathWithLivesLeftStartsTheNextLifeAtTheStart) {
    startGame();
    Pemble& hero = mainGame->player;
    // Bump the first question block on the way for some points to carry over.
    harness.hold(KeyCode::Right);
    ASSERT_TRUE(runUntil([&] { return hero.getPosition().x >= 540.f; }, 5.f));
    harness.hold(KeyCode::Up);
    ASSERT_TRUE(runUntil([&] { return hero.score > 0; }, 2.f)) << "the question block gave nothing";
    harness.release(KeyCode::Up);
    const int score = hero.score;

    walkIntoTheFirstEnemy();
    ASSERT_TRUE(runUntil([] { return currentLevel == lives; }, 6.f));
    EXPECT_EQ(lifeCountShown(), "2");
    ASSERT_TRUE(runUntil([] { return currentLevel == mainGame; }, 3.5f));
    frame();
    EXPECT_TRUE(hero.alive);
    EXPECT_EQ(hero.lifeCount, 2);
    EXPECT_EQ(hero.score, score);
    EXPECT_NEAR(hero.getPosition().x, kHeroStartX, 1.f);
    EXPECT_NEAR(levelTime, 400.f, 0.1f);
    EXPECT_EQ(screens, (std::vector<std::string>{"main menu", "lives", "main game", "lives", "main game"}));
}

TEST_F(Playthrough, LosingEveryLifeEndsTheGameAndANewGameHasThreeLives) {
    startGame();
    for (int life = 3; life > 1; --life) {
        walkIntoTheFirstEnemy();
        ASSERT_TRUE(runUntil([] { return currentLevel == lives; }, 6.f));
        EXPECT_EQ(lifeCountShown(), std::to_string(life - 1));
        ASSERT_TRUE(runUntil([] { return currentLevel == mainGame; }, 3.5f));
    }
    walkIntoTheFirstEnemy();
    ASSERT_TRUE(runUntil([] { return currentLevel == gameOver; }, 6.f));
    EXPECT_TRUE(isPlaying("GameOver"));
    ASSERT_TRUE(runUntil([] { return currentLevel == mainMenu; }, 6.5f));

    harness.frames(10);
    startGame();
    EXPECT_EQ(lifeCountShown(), "3");
    EXPECT_EQ(mainGame->player.lifeCount, 3);
}

TEST_F(Playthrough, StandingStillUntilTheClockRunsOutShowsTimeUpThenOneLifeLess) {
    drawEvery = 6;  // 200 seconds of play; drawing only reads the game
    startGame();
    const Pemble& hero = mainGame->player;
    // The clock runs at twice real time: 400 units last 200 seconds.
    ASSERT_TRUE(runUntil([&] { return !hero.alive; }, 201.f));
    EXPECT_LT(levelTime, 1.f);
    ASSERT_TRUE(runUntil([] { return currentLevel == timeUp; }, 6.f));
    ASSERT_TRUE(runUntil([] { return currentLevel == lives; }, 3.5f));
    EXPECT_EQ(lifeCountShown(), "2");
    EXPECT_EQ(screens, (std::vector<std::string>{"main menu", "lives", "main game", "time up", "lives"}));
}

}  // namespace
