// Whole games of the shipped level, played from the main menu through the real screens with a fixed frame time and
// scripted input, the way a player would.

#include "audio/AudioManager.h"
#include "core/Globals.h"
#include "enemies/EnemyManager.h"
#include "level/GameItemsManager.h"
#include "screens/GameOver.h"
#include "screens/Lives.h"
#include "screens/MainGame.h"
#include "screens/MainMenu.h"
#include "screens/TimeUp.h"
#include "screens/YouWin.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kStartButtonX = 400;  // on the main menu's start button
constexpr int kStartButtonY = 510;
constexpr float kHeroStartX = 100.f;

const char* screenName(const Level* screen) {
    if (screen == mainMenu) return "main menu";
    if (screen == lives) return "lives";
    if (screen == mainGame) return "main game";
    if (screen == gameOver) return "game over";
    if (screen == timeUp) return "time up";
    if (screen == youWin) return "you win";
    return "other";
}

// A small rule-based player: runs right and jumps at walls, at the edge of a drop and at enemies ahead.
class Runner {
public:
    static constexpr float kWallLookAhead = 40.f;
    static constexpr float kEdgeLookAhead = 12.f;
    static constexpr float kEnemyLookAhead = 190.f;

    // Sets the keys for the next frame from what the hero sees now.
    void steer(GameHarness& harness) {
        const Pemble& hero = mainGame->player;
        harness.input().keys[KeyCode::Right] = true;
        const bool onGround = !hero.airborne;
        // Up must be let go on the ground before the next jump counts: after a landing it stays up one frame.
        const bool jump = onGround && hero.canJump && (wallAhead(hero) || edgeAhead(hero) || enemyAhead(hero));
        harness.input().keys[KeyCode::Up] = jump;
        // PLAY_TRACE=1 prints what the runner sees each frame: the first thing to read when a level change
        // makes this run fail.
        if (std::getenv("PLAY_TRACE") != nullptr) {
            std::printf("x %.1f y %.1f vy %.1f air %d wall %d edge %d enemy %d jump %d\n", hero.getPosition().x,
                        hero.getPosition().y, hero.velocity.y, hero.airborne, wallAhead(hero), edgeAhead(hero),
                        enemyAhead(hero), jump);
        }
    }

private:
    static bool solid(const GameItems* item) {
        return item->alive && (item->typeCode == TypeCode::Block || item->typeCode == TypeCode::Pipe);
    }

    static bool wallAhead(const Pemble& hero) {
        const sf::FloatRect body(hero.getPosition(), hero.getSize());
        const float right = body.left + body.width;
        for (const auto& item : gameItems->items) {
            if (!solid(item.get())) {
                continue;
            }
            const sf::FloatRect box = item->getCollisionBox();
            const bool inFront = box.left >= right - 2.f && box.left <= right + kWallLookAhead;
            const bool overlapsBody = box.top < body.top + body.height - 5.f && box.top + box.height > body.top;
            if (inFront && overlapsBody) {
                return true;
            }
        }
        return false;
    }

    static bool edgeAhead(const Pemble& hero) {
        const sf::FloatRect body(hero.getPosition(), hero.getSize());
        const float feet = body.top + body.height;
        const float probe = body.left + body.width + kEdgeLookAhead;
        for (const auto& item : gameItems->items) {
            if (!solid(item.get())) {
                continue;
            }
            const sf::FloatRect box = item->getCollisionBox();
            const bool under = probe >= box.left && probe <= box.left + box.width;
            const bool atFeet = box.top >= feet - 5.f && box.top <= feet + 60.f;
            if (under && atFeet) {
                return false;
            }
        }
        return true;
    }

    static bool enemyAhead(const Pemble& hero) {
        const float x = hero.getPosition().x;
        for (const auto& enemy : enemyManager->enemies) {
            if (!enemy->alive || enemy->dying) {
                continue;
            }
            const float dx = enemy->getPosition().x - x;
            const float dy = enemy->getPosition().y - hero.getPosition().y;
            const bool comingOrStill = enemy->velocity.x <= 0.f || dx < 60.f;
            if (dx > -30.f && dx < kEnemyLookAhead && dy > -120.f && dy < 120.f && comingOrStill) {
                return true;
            }
        }
        return false;
    }
};

class Playthrough : public ::testing::Test {
protected:
    // Runs frames until `done` holds; false when `limitSeconds` of game time pass first.
    bool runUntil(const std::function<bool()>& done, float limitSeconds, const std::function<void()>& eachFrame = {}) {
        const int limit = static_cast<int>(limitSeconds * kFramesPerSecond);
        for (int i = 0; i < limit; ++i) {
            if (done()) {
                return true;
            }
            if (eachFrame) {
                eachFrame();
            }
            harness.frames(1);
            noteScreen();
        }
        return done();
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
        harness.frames(1);
        noteScreen();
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

    GameHarness harness;
    std::vector<std::string> screens;
};

TEST_F(Playthrough, VictoryFromTheMenuToTheFlagAndBack) {
    startGame();
    Pemble& hero = mainGame->player;
    Runner runner;
    int scoreBeforePole = 0;
    ASSERT_TRUE(runUntil([&] { return hero.levelEnd || !hero.alive; }, 200.f, [&] {
        runner.steer(harness);
        if (!timeStopped) {
            scoreBeforePole = hero.score;
        }
    })) << "stuck at x " << hero.getPosition().x;
    ASSERT_TRUE(hero.alive) << "the runner died at (" << hero.getPosition().x << ", " << hero.getPosition().y << ")";
    releaseKeys();
    const int scoreAfterPole = hero.score;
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
    EXPECT_EQ(hero.lifeCount, 3);
    EXPECT_EQ(hero.coins, 0);
    EXPECT_EQ(hero.score, 0);
}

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
    harness.frames(1);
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
