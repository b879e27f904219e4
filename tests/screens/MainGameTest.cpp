#include "screens/ScreenFixture.h"

#include "enemies/Glumpet.h"
#include "level/Pipe.h"
#include "powerups/MoveablesManager.h"

#include <cmath>

using namespace screen_fixture;
using testing_support::GameHarness;
using testing_support::isPlaying;
using testing_support::musicLooping;
using testing_support::musicPlaying;
using testing_support::silence;

namespace {

Glumpet& addWalker(float x) {
    auto glumpet = std::make_unique<Glumpet>();
    glumpet->alive = true;
    glumpet->setPosition(x, kFloorTop - 50.f);
    Glumpet& added = *glumpet;
    enemyManager->enemies.push_back(std::move(glumpet));
    return added;
}

// Puts the hero past the castle door with the pole's time stop, so the count-down runs from `clock`.
void reachCastle(float clock) {
    Pemble& hero = mainGame->player;
    hero.setPosition(11000.f, kFloorTop - 50.f);
    hero.levelEnd = true;
    hero.controlsEnabled = false;
    timeStopped = true;
    levelTime = clock;
}

}  // namespace

TEST(MainGame, TheClockRunsAtTwiceRealTimeAndTheHeroDiesBelowOne) {
    GameHarness harness;
    enterEmptyLevel();
    harness.frames(75, 1.f / 60.f);  // a second and a quarter: 300 steps, each running the clock twice
    // The clock counts whole steps: no rounding piles up over its 600 runs.
    EXPECT_EQ(levelTime, 397.5f);
    EXPECT_EQ(mainGame->timeText.getString(), "397");
    EXPECT_TRUE(musicPlaying());
    EXPECT_TRUE(musicLooping());

    // The clock runs once before the death check and once after it: 1.5 steps above 1 survives one step, ends
    // half a step below 1, and the next step's check finds it there.
    levelTime = 1.f + 1.5f * kStep;
    harness.frames(1, kStep);
    EXPECT_TRUE(mainGame->player.alive);
    harness.frames(1, kStep);
    EXPECT_FALSE(mainGame->player.alive);
}

TEST(MainGame, TheWholeClockLastsTwoHundredSecondsAndTheHeroDiesInTheStepThatTakesItBelowOne) {
    GameHarness harness;
    enterEmptyLevel();
    // 400 units at two a second are 48,000 steps; the clock shows 1 after 47,880 of them, exactly.
    constexpr int kStepsToOne = 47880;
    harness.frames(kStepsToOne, kStep, kStepsToOne);  // drawn once: drawing only reads the game
    ASSERT_EQ(levelTime, 1.f);
    EXPECT_EQ(mainGame->timeText.getString(), "1");
    EXPECT_TRUE(mainGame->player.alive);
    // The next step's first run takes it below 1, and the check right after it ends the life.
    harness.frames(1, kStep);
    EXPECT_FALSE(mainGame->player.alive);
    EXPECT_FLOAT_EQ(levelTime, 1.f - 1.f / 240.f);
}

TEST(MainGame, EscapePausesEverythingAndAgainRestartsTheTheme) {
    GameHarness harness;
    enterEmptyLevel();
    Glumpet& walker = addWalker(700.f);
    MoveablesManager::release(TypeCode::Mushroom, {400.f, kFloorTop - 50.f});
    harness.frames(10, kStep);
    ASSERT_TRUE(musicPlaying());
    silence();
    harness.frames(1, kStep);  // the theme was started once; stopping it above is not undone by play
    ASSERT_FALSE(musicPlaying());

    harness.hold(KeyCode::Escape);
    harness.frames(1, kStep);
    EXPECT_TRUE(mainGame->paused);
    EXPECT_TRUE(harness.input().keys[KeyCode::Escape]);  // still held: the game only read it
    EXPECT_TRUE(isPlaying("Pause"));
    EXPECT_TRUE(timeStopped);

    // The first paused frame still lets the landing rules put everything back on the floor; from then on
    // nothing changes.
    harness.frames(1, kStep);
    MainGame& game = *mainGame;
    const float clock = levelTime;
    const std::string shown = game.timeText.getString();
    const sf::Vector2f heroAt = game.player.getPosition();
    const sf::Vector2f walkerAt = walker.getPosition();
    const sf::Vector2f mushroomAt = moveablesManager->moveables[0]->getPosition();
    harness.hold(KeyCode::Right);
    harness.hold(KeyCode::Up);
    harness.frames(30, kStep);
    EXPECT_TRUE(mainGame->paused);
    EXPECT_FLOAT_EQ(levelTime, clock);
    EXPECT_EQ(game.timeText.getString(), shown);
    EXPECT_EQ(game.player.getPosition(), heroAt);
    EXPECT_EQ(walker.getPosition(), walkerAt);
    EXPECT_EQ(moveablesManager->moveables[0]->getPosition(), mushroomAt);
    EXPECT_FALSE(musicPlaying());
    EXPECT_EQ(game.pausedText.getString(), "GAME PAUSED");
    EXPECT_EQ(game.pausedText.getPosition(), game.view.getCenter());

    harness.release(KeyCode::Right);
    harness.release(KeyCode::Up);
    silence();
    harness.hold(KeyCode::Escape);
    harness.frames(1, kStep);
    EXPECT_FALSE(mainGame->paused);
    EXPECT_TRUE(harness.input().keys[KeyCode::Escape]);
    EXPECT_TRUE(isPlaying("Pause"));
    EXPECT_FALSE(timeStopped);
    EXPECT_TRUE(musicPlaying());
    EXPECT_TRUE(musicLooping());

    harness.frames(1, kStep);
    EXPECT_NEAR(levelTime, clock - 2.f * kStep, 1e-4f);
}

// The power-ups' pass runs inside the main game's step, which hands it the level to meet: a mushroom dropped in
// the air lands on the floor, slides into a pipe and turns back, as in the level.
TEST(MainGame, APowerUpInPlayLandsOnTheFloorAndTurnsAtAPipe) {
    constexpr float kPipeX = 650.f;
    GameHarness harness;
    enterEmptyLevel();
    auto pipe = std::make_unique<Pipe>();
    pipe->setItemSize(Pipe::kSmall);
    pipe->setPosition(kPipeX, kFloorTop - pipe->getSize().y);
    pipe->alive = true;
    gameItems->add(std::move(pipe));
    MoveablesManager::release(TypeCode::Mushroom, {560.f, kFloorTop - 120.f});
    const Moveables& mushroom = *moveablesManager->moveables[0];
    const float standingY = kFloorTop - mushroom.getSize().y;
    // The floor's response sets it down on the floor's top give or take the last step's fall.
    const auto onTheFloor = [&] { return std::abs(mushroom.getPosition().y - standingY) < 1.f; };

    const int landed = stepsUntil(harness, onTheFloor, stepsIn(1.f));
    ASSERT_GE(landed, 0) << "still falling at y " << mushroom.getPosition().y;
    const int turned = stepsUntil(
        harness, [&] { return mushroom.velocity.x < 0.f; }, stepsIn(1.f));
    ASSERT_GE(turned, 0) << "never turned, at x " << mushroom.getPosition().x;
    EXPECT_LE(mushroom.getPosition().x + mushroom.getSize().x, kPipeX + 2.f);
    harness.frames(stepsIn(0.25f), kStep);
    EXPECT_TRUE(mushroom.alive);
    EXPECT_TRUE(onTheFloor()) << "at y " << mushroom.getPosition().y;
    EXPECT_LT(mushroom.getPosition().x + mushroom.getSize().x, kPipeX - 20.f);
}

TEST(MainGame, DeathWithLivesAndTimeLeftRebuildsTheLevelAndKeepsTheScore) {
    GameHarness harness;
    enterEmptyLevel();
    Pemble& hero = mainGame->player;
    mainGame->view.setCenter(3000.f, 384.f);  // a scrolled camera, which the exit must not hand on
    harness.frames(1, kStep);
    ASSERT_FLOAT_EQ(harness.game().window.getView().getCenter().x, 3000.f);
    hero.powerUp();
    hero.score = 4321;
    hero.coins = 7;
    hero.die();
    ASSERT_FLOAT_EQ(timer, 0.f);

    waitOutDeath(harness);

    EXPECT_EQ(current(), lives);
    EXPECT_EQ(lives->countText.getString(), "2");
    EXPECT_EQ(hero.lifeCount, 2);
    EXPECT_EQ(hero.score, 4321);
    EXPECT_EQ(hero.coins, 7);
    EXPECT_TRUE(hero.alive);
    EXPECT_EQ(hero.powerState, Pemble::kSmall);
    EXPECT_FLOAT_EQ(hero.getPosition().x, 100.f);
    EXPECT_NEAR(hero.getPosition().y, 600.f, 0.01f);
    EXPECT_FLOAT_EQ(levelTime, 400.f);
    // The reset shrank the big hero, which starts his 2 s spell; its first step is the exit step, whose time
    // lands on the shared timer that the lives screen then counts on.
    EXPECT_TRUE(hero.invincible);
    EXPECT_FLOAT_EQ(timer, kStep);
    EXPECT_EQ(harness.game().window.getView().getCenter(), sf::Vector2f(512.f, 384.f));
    EXPECT_EQ(mainGame->view.getCenter(), sf::Vector2f(512.f, 384.f));
}

TEST(MainGame, DeathWithTheLastLifeEndsTheGame) {
    GameHarness harness;
    enterEmptyLevel();
    Pemble& hero = mainGame->player;
    hero.lifeCount = 1;
    hero.score = 900;
    hero.coins = 4;
    hero.die();
    ASSERT_FLOAT_EQ(timer, 0.f);
    silence();

    waitOutDeath(harness);

    EXPECT_EQ(current(), gameOver);
    EXPECT_TRUE(isPlaying("GameOver"));
    EXPECT_EQ(hero.lifeCount, 3);
    EXPECT_EQ(hero.coins, 0);
    EXPECT_EQ(hero.score, 0);
    EXPECT_FLOAT_EQ(levelTime, 400.f);
}

TEST(MainGame, DeathByTheClockLeadsToTimeUp) {
    GameHarness harness;
    enterEmptyLevel();
    levelTime = 1.5f;
    // Half a unit at twice real time is a quarter of a second.
    const int taken = stepsUntil(
        harness, [] { return !mainGame->player.alive; }, stepsIn(0.25f) + 2);
    ASSERT_NEAR(taken, stepsIn(0.25f), 1);
    ASSERT_FLOAT_EQ(timer, 0.f);

    waitOutDeath(harness);

    EXPECT_EQ(current(), timeUp);
    EXPECT_EQ(mainGame->player.lifeCount, 2);
}

TEST(MainGame, CountDownTurnsEachTimeUnitIntoFiftyPoints) {
    GameHarness harness;
    enterEmptyLevel();
    reachCastle(123.7f);
    Pemble& hero = mainGame->player;
    hero.score = 1000;
    silence();

    // A unit every 0.02 s of the shared timer or more: every fifth step (4 steps are 0.0167 s, 5 are 0.0208 s).
    harness.frames(4, kStep);
    EXPECT_EQ(hero.score, 1000);
    harness.frames(1, kStep);
    EXPECT_EQ(mainGame->timeText.getString(), "122");
    EXPECT_FLOAT_EQ(levelTime, 122.f);
    EXPECT_EQ(hero.score, 1050);

    harness.frames(4, kStep);
    EXPECT_EQ(mainGame->timeText.getString(), "122");
    EXPECT_EQ(hero.score, 1050);
    harness.frames(1, kStep);
    EXPECT_EQ(mainGame->timeText.getString(), "121");
    EXPECT_EQ(hero.score, 1100);

    // The beep is shorter than a rendered frame, so it is listened for right after the screen's update.
    silence();
    mainGame->update(0.02f);
    EXPECT_TRUE(isPlaying("ScoreBeep"));
    EXPECT_EQ(mainGame->timeText.getString(), "120");
}

TEST(MainGame, CountDownAfterPlayDropsTheFractionThenTakesAUnitEveryFifthStep) {
    GameHarness harness;
    enterEmptyLevel();
    Pemble& hero = mainGame->player;
    harness.frames(1000, kStep, 1000);  // 2,000 runs of the clock: 400 - 8.333 units
    ASSERT_FLOAT_EQ(levelTime, 400.f - 2000.f / 240.f);
    // Past the castle door with the pole's time stop, the clock as play left it.
    hero.setPosition(11000.f, kFloorTop - 50.f);
    hero.levelEnd = true;
    hero.controlsEnabled = false;
    timeStopped = true;
    hero.score = 0;

    harness.frames(5, kStep);
    EXPECT_EQ(levelTime, 390.f);
    EXPECT_EQ(hero.score, 50);
    harness.frames(390 * 5 - 1, kStep, 390 * 5);
    EXPECT_EQ(mainGame->timeText.getString(), "1");
    harness.frames(1, kStep);
    EXPECT_EQ(mainGame->timeText.getString(), "0");
    EXPECT_EQ(levelTime, 0.f);
    EXPECT_EQ(hero.score, 391 * 50);
}

TEST(MainGame, CountDownEndsInTheYouWinScreenThreeSecondsAfterTheLastStep) {
    GameHarness harness;
    enterEmptyLevel();
    reachCastle(152.7f);
    Pemble& hero = mainGame->player;
    hero.score = 0;

    harness.frames(152 * 5, kStep);  // 152 units, one every fifth step
    EXPECT_EQ(hero.score, 7600);
    EXPECT_EQ(mainGame->timeText.getString(), "0");
    EXPECT_FLOAT_EQ(timer, 0.f);

    harness.frames(stepsIn(3.f) - 2, kStep);  // nearly 3 s: still waiting, no more points
    EXPECT_EQ(current(), mainGame);
    EXPECT_EQ(hero.score, 7600);
    waitOut(harness, 2 * kStep);

    EXPECT_EQ(current(), youWin);
    EXPECT_EQ(hero.score, 0);
    EXPECT_EQ(hero.lifeCount, 3);
    EXPECT_EQ(hero.coins, 0);
    EXPECT_TRUE(musicPlaying());
    EXPECT_FALSE(musicLooping());
}

TEST(MainGame, TheCameraFollowsOnlyToTheRightAndTheLeftEdgeIsAWall) {
    GameHarness harness;
    enterEmptyLevel();
    MainGame& game = *mainGame;
    Pemble& hero = game.player;
    harness.frames(1, kStep);

    harness.hold(KeyCode::Right);
    float centre = 512.f;
    for (int frame = 0; frame < 800; ++frame) {
        const float before = hero.getPosition().x;
        harness.frames(1, kStep);
        if (before >= centre) {
            centre = before;  // keeps the hero exactly in the middle
        }
        ASSERT_NEAR(game.view.getCenter().x, centre, 1e-3f) << "frame " << frame << ", hero at " << before;
        ASSERT_FLOAT_EQ(game.view.getCenter().y, 384.f);
    }
    ASSERT_GT(centre, 700.f);

    // The HUD keeps its place on the screen.
    const struct {
        const sf::Transformable* element;
        float offset;
        float y;
    } hud[] = {{&game.playerLabel, -442.f, 30.f}, {&game.scoreText, -442.f, 60.f}, {&game.coinsText, -132.f, 60.f},
               {&game.hudCoin, -172.f, 50.f},     {&game.worldLabel, 88.f, 30.f},  {&game.worldText, 113.f, 60.f},
               {&game.timeLabel, 338.f, 30.f},    {&game.timeText, 338.f, 60.f},   {&game.pausedText, 0.f, 384.f}};
    for (const auto& item : hud) {
        EXPECT_NEAR(item.element->getPosition().x, centre + item.offset, 1e-3f);
        EXPECT_FLOAT_EQ(item.element->getPosition().y, item.y);
    }

    harness.release(KeyCode::Right);
    harness.frames(40, kStep);  // standing still at the centre
    EXPECT_NEAR(game.view.getCenter().x, centre, 1e-3f);

    harness.hold(KeyCode::Left);
    const float wall = centre - 512.f;
    for (int frame = 0; frame < 1000; ++frame) {
        harness.frames(1, kStep);
        ASSERT_NEAR(game.view.getCenter().x, centre, 1e-3f);
        ASSERT_GE(hero.getPosition().x, wall - 225.f * kStep - 1e-3f);
    }
    EXPECT_NEAR(game.scoreText.getPosition().x, centre - 442.f, 1e-3f);
    harness.release(KeyCode::Left);
    harness.frames(1, kStep);
    EXPECT_NEAR(hero.getPosition().x, wall, 1e-3f);
}
