/*
 * Exercises a pool of four power-ups: a release puts an idle one into play at a position, an
 * update slides it, drops it and tests it against the level and the hero, and drawing paints the
 * live ones. The `alive` flag tells whether an entry is in play, and a collected entry goes idle
 * so that a later release can use it again. The fixture gives every test a new pool and parks the
 * hero at x 2000, so nothing is collected until a test moves him onto a power-up.
 */
#include "powerups/PowerUpFixture.h"

#include "powerups/Mushroom.h"
#include "powerups/OneUp.h"

using testing_support::isPlaying;

using MoveablesManagerTest = PowerUpFixture;

TEST_F(MoveablesManagerTest, StartsWithTwoIdlePairsSlidingRight) {
    // Stops the test on a wrong size, since the loop below indexes four entries in pool order.
    ASSERT_EQ(moveablesManager->moveables.size(), 4u);
    const int kinds[] = {TypeCode::Mushroom, TypeCode::OneUp, TypeCode::Mushroom, TypeCode::OneUp};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(entry(i).typeCode, kinds[i]) << i;
        EXPECT_FALSE(entry(i).alive) << i;
        EXPECT_EQ(entry(i).velocity, sf::Vector2f(125.f, 0.f)) << i;
        EXPECT_EQ(entry(i).getSize(), sf::Vector2f(50.f, 50.f)) << i;
        EXPECT_EQ(entry(i).collisionBox, sf::FloatRect(0.f, 0.f, 50.f, 50.f)) << i;
    }
}

TEST_F(MoveablesManagerTest, ReleasesTheFirstIdleOneOfTheKindUntilThePoolRunsOut) {
    MoveablesManager::release(TypeCode::Mushroom, {100.f, 200.f});
    EXPECT_TRUE(entry(kFirstMushroom).alive);
    EXPECT_EQ(entry(kFirstMushroom).getPosition(), sf::Vector2f(100.f, 200.f));
    EXPECT_FALSE(entry(kFirstOneUp).alive);

    // The search passes the live mushroom at index 0 and the one-up at index 1, and takes index 2.
    MoveablesManager::release(TypeCode::Mushroom, {300.f, 200.f});
    EXPECT_TRUE(entry(kSecondMushroom).alive);
    EXPECT_EQ(entry(kSecondMushroom).getPosition(), sf::Vector2f(300.f, 200.f));

    MoveablesManager::release(TypeCode::Mushroom, {500.f, 200.f});  // both in play: nothing happens
    EXPECT_EQ(entry(kFirstMushroom).getPosition(), sf::Vector2f(100.f, 200.f));
    EXPECT_EQ(entry(kSecondMushroom).getPosition(), sf::Vector2f(300.f, 200.f));
    EXPECT_FALSE(entry(kFirstOneUp).alive);
    EXPECT_FALSE(entry(kSecondOneUp).alive);

    // The kinds run out separately: with both mushrooms live, a one-up is still found at index 1.
    MoveablesManager::release(TypeCode::OneUp, {700.f, 200.f});
    EXPECT_TRUE(entry(kFirstOneUp).alive);
    EXPECT_EQ(entry(kFirstOneUp).getPosition(), sf::Vector2f(700.f, 200.f));
    EXPECT_FALSE(entry(kSecondOneUp).alive);
}

TEST_F(MoveablesManagerTest, SlidesAndFallsAndTurnsSilentlyAtAPipe) {
    MoveablesManager::release(TypeCode::Mushroom, {300.f, 300.f});
    step(0.1f);
    // 300 + 125 * 0.1 = 312.5. The fall speed starts at 0, so 215.6 after a tenth of a second
    // means a gravity of 2156 pixels per second squared.
    EXPECT_FLOAT_EQ(entry(kFirstMushroom).getPosition().x, 312.5f);
    EXPECT_FLOAT_EQ(entry(kFirstMushroom).velocity.y, 215.6f);
    EXPECT_GT(entry(kFirstMushroom).getPosition().y, 300.f);

    // Added only after the free slide has been measured. The mushroom's right edge is at 312.5 +
    // 50 = 362.5, already half a pixel past x 362, so the next short step meets the pipe.
    addPipe(362.f, 300.f);
    step(0.01f);
    EXPECT_FLOAT_EQ(entry(kFirstMushroom).velocity.x, -125.f);
    EXPECT_FALSE(isPlaying("Collide"));
}

TEST_F(MoveablesManagerTest, ACollectedPowerUpComesBackWithTheSpeedItHad) {
    addPipe(400.f, 300.f);
    // The right edge at 402 reaches two pixels past the pipe's x of 400, so a single step is
    // enough to reverse it.
    MoveablesManager::release(TypeCode::Mushroom, {352.f, 340.f});
    step(0.01f);  // the pipe turns it round
    ASSERT_FLOAT_EQ(entry(kFirstMushroom).velocity.x, -125.f);

    hero->setPosition(entry(kFirstMushroom).getPosition());
    step(0.01f);
    ASSERT_FALSE(entry(kFirstMushroom).alive);
    const sf::Vector2f collectedAt = entry(kFirstMushroom).getPosition();
    step(0.01f);  // idle: neither moved nor tested
    EXPECT_EQ(entry(kFirstMushroom).getPosition(), collectedAt);

    // The hero has to leave first, or he could take the mushroom again. Release sets the position
    // but not the velocity, so the reused entry still slides left.
    hero->setPosition(2000.f, 100.f);
    MoveablesManager::release(TypeCode::Mushroom, {1000.f, 200.f});
    EXPECT_TRUE(entry(kFirstMushroom).alive);
    EXPECT_FALSE(entry(kSecondMushroom).alive);
    EXPECT_FLOAT_EQ(entry(kFirstMushroom).velocity.x, -125.f);
}

TEST_F(MoveablesManagerTest, StandStillAndCannotBeTakenWhileTheHeroIsDead) {
    MoveablesManager::release(TypeCode::Mushroom, {300.f, 300.f});
    MoveablesManager::release(TypeCode::OneUp, {300.f, 300.f});
    // Both power-ups lie exactly on the hero, so only his being dead keeps them from being taken.
    hero->setPosition(300.f, 300.f);
    hero->alive = false;
    const int lives = hero->lifeCount;

    step(0.1f);

    EXPECT_TRUE(entry(kFirstMushroom).alive);
    EXPECT_TRUE(entry(kFirstOneUp).alive);
    EXPECT_EQ(entry(kFirstMushroom).getPosition(), sf::Vector2f(300.f, 300.f));
    // A vertical speed still at 0 shows that gravity is skipped too, not just the movement.
    EXPECT_EQ(entry(kFirstMushroom).velocity, sf::Vector2f(125.f, 0.f));
    EXPECT_EQ(hero->powerState, Pemble::kSmall);
    EXPECT_EQ(hero->lifeCount, lives);
}

// The power-ups' drawing given the window alone shows the whole of the last step, as the main game draws a frame
// that falls on a step (`through` 1): every live power-up, each where the step left it.
TEST_F(MoveablesManagerTest, DrawingGivenTheWindowAloneShowsTheWholeStep) {
    MoveablesManager::release(TypeCode::Mushroom, {40.f, 50.f});
    entry(kFirstMushroom).stepStart.note({38.f, 50.f});  // two pixels right in the last step
    // Placed clear of the mushroom, which spans x 40 to 90, so that hiding the one-up must change
    // the picture.
    MoveablesManager::release(TypeCode::OneUp, {120.f, 60.f});

    using testing_support::pictureOf;
    const sf::Image alone = pictureOf([](sf::RenderWindow* window) { MoveablesManager::draw(window); });
    const sf::Image wholeStep = pictureOf([](sf::RenderWindow* window) { MoveablesManager::draw(window, 1.f); });
    const sf::Image stepBegun = pictureOf([](sf::RenderWindow* window) { MoveablesManager::draw(window, 0.f); });
    const sf::Image withoutTheOneUp = pictureOf([&](sf::RenderWindow* window) {
        // Hidden only while this picture is drawn, then put back in play.
        entry(kFirstOneUp).alive = false;
        MoveablesManager::draw(window);
        entry(kFirstOneUp).alive = true;
    });
    EXPECT_TRUE(testing_support::samePicture(alone, wholeStep));
    EXPECT_FALSE(testing_support::samePicture(wholeStep, stepBegun));  // the step shows in the picture
    EXPECT_FALSE(testing_support::samePicture(alone, withoutTheOneUp));
}
