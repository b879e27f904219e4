/*
 * Drives the hero with held keys, whole frames and direct calls, and checks the speed, position,
 * picture, collision box, sounds and counters that follow. The fixture lands him on a row of
 * blocks and silences the sounds first, so its tests begin with a standing hero. Whether he is
 * airborne is settled by the item store at the end of a frame, so the next frame's key handling
 * works with that result. Tests that call the key handling or the update alone do so to see the
 * state between those steps. Invincibility counts on a global timer that other waits share.
 */
#include "player/Pemble.h"

#include "core/Globals.h"
#include "core/Input.h"
#include "items/Block.h"
#include "level/GameItemsManager.h"
#include "level/LevelFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace testing_support;

namespace {

// Top of the floor. Positions are top left corners, so the small hero, 50 high, stands at y 600
// and the big one, 100 high, at y 550.
constexpr float kFloorY = 650.f;
constexpr float kStartX = 300.f;
constexpr int kFloorBlocks = 20;
// Bounds the wait for a landing, so a hero who never comes down fails the test instead of hanging
// it.
constexpr int kMaxFrames = 240;
const sf::FloatRect kSmallBox(0.f, 0.f, 50.f, 50.f);
const sf::FloatRect kBigBox(0.f, 0.f, 50.f, 100.f);
// The top is 4 lower than in the standing box, but the bottom is the same, 4 + 46 = 50, so the
// feet do not shift when the boxes are swapped.
const sf::FloatRect kSmallJumpBox(0.f, 4.f, 50.f, 46.f);

// The hero on a floor of blocks, run the way the main game runs it: keys, then the hero's update, then the item
// store's pass (which decides whether he stands on anything).
class PembleTest : public ::testing::Test {
protected:
    PembleTest() {
        for (int i = 0; i < kFloorBlocks; ++i) {
            auto block = std::make_unique<Block>();
            block->setType(Block::Floor, Block::Empty);
            block->setPosition(i * Block::kSize, kFloorY);
            block->alive = true;
            // The store takes over the block here and the local pointer is left empty, so type,
            // position and the alive flag have to be set before this.
            floor.add(std::move(block));
        }
        // A new hero has no input; he only points to the fixture's keys and does not own them.
        hero.input = &keys;
        hero.setPosition(kStartX, kFloorY - 50.f);
        frame();  // lands on the floor
        silence();
    }

    void frame(float dt = kFrame) {
        hero.handleInput();
        hero.update(dt);
        floor.updateItems(&hero, dt);
    }

    void set(int key, bool held) { keys.keys[key] = held; }

    // Runs frames until the hero stands on the floor again; false if he never does.
    bool landAgain() {
        // The frame runs before the check, so at least one passes even if the hero is already
        // standing.
        for (int i = 0; i < kMaxFrames; ++i) {
            frame();
            if (!hero.airborne) {
                return true;
            }
        }
        return false;
    }

    // Holds Up for a single frame, enough to leave the floor; with Up released, the landing does
    // not start another jump.
    void jump() {
        set(KeyCode::Up, true);
        frame();
        set(KeyCode::Up, false);
    }

    // Members are built in this order and destroyed in reverse: the graphics context, globals and
    // sound board are there before the hero and the blocks, and the keys outlive the hero who
    // points to them.
    level_fixture::GraphicsContext graphics;
    ScopedGlobals globals;
    SoundBoard board;
    Input keys;
    Pemble hero;
    GameItemsManager floor;
};

// Works without the fixture, which would already have given the hero keys, moved him and run a
// frame.
TEST(PembleConstruction, NewHeroIsSmallStandingWithThreeLivesAndTheShrinkSoundStopped) {
    ScopedGlobals globals;
    SoundBoard board;
    Pemble hero;

    EXPECT_EQ(hero.powerState, Pemble::kSmall);
    EXPECT_EQ(hero.getSize(), sf::Vector2f(50.f, 50.f));
    EXPECT_EQ(hero.collisionBox, kSmallBox);
    EXPECT_EQ(hero.lifeCount, 3);
    EXPECT_EQ(hero.score, 0);
    EXPECT_EQ(hero.coins, 0);
    EXPECT_TRUE(hero.alive);
    EXPECT_TRUE(hero.canJump);
    EXPECT_TRUE(hero.controlsEnabled);
    EXPECT_FALSE(hero.invincible);
    EXPECT_EQ(hero.invincibleTime, 0.f);
    EXPECT_EQ(hero.currentAnimation, &hero.smallStand);
    EXPECT_EQ(hero.getTextureRect(), sf::IntRect(80, 34, 16, 16));
    EXPECT_FALSE(isPlaying("PowerDown"));
    EXPECT_EQ(hero.input, nullptr);
}

TEST_F(PembleTest, HoldingUpGivesOneJumpUntilUpIsReleasedOnTheGround) {
    ASSERT_FALSE(hero.airborne);
    set(KeyCode::Up, true);
    // The three steps of a frame are run by hand here, so the take-off speed is seen before the
    // update and the floor pass can change it. Negative y is upwards.
    hero.handleInput();
    EXPECT_FLOAT_EQ(hero.velocity.y, -1034.f);
    EXPECT_TRUE(isPlaying("Jump"));
    EXPECT_FALSE(hero.canJump);
    EXPECT_EQ(hero.currentAnimation, &hero.smallJump);
    EXPECT_EQ(hero.collisionBox, kSmallJumpBox);
    hero.update(kFrame);
    floor.updateItems(&hero, kFrame);

    ASSERT_TRUE(landAgain());
    for (int i = 0; i < 30; ++i) {  // Up still held on the ground: no second jump
        frame();
        EXPECT_EQ(hero.getPosition().y, kFloorY - 50.f);
    }

    set(KeyCode::Up, false);
    // One frame on the ground with Up released is what allows the next jump; the landing alone did
    // not.
    frame();
    EXPECT_TRUE(hero.canJump);
    set(KeyCode::Up, true);
    hero.handleInput();
    EXPECT_FLOAT_EQ(hero.velocity.y, -1034.f);
}

TEST_F(PembleTest, UpAndDownAreIgnoredInTheAir) {
    jump();
    ASSERT_TRUE(hero.airborne);
    // The first jump's sound is stopped, so a Jump sound found below could only come from the
    // second press.
    silence();
    const float risingSpeed = hero.velocity.y;

    set(KeyCode::Up, true);
    set(KeyCode::Down, true);
    set(KeyCode::Right, true);
    // Only the keys are handled, with no update after them, so a change in the vertical speed
    // could only come from Up or Down.
    hero.handleInput();

    EXPECT_EQ(hero.velocity, sf::Vector2f(225.f, risingSpeed));
    EXPECT_FALSE(isPlaying("Jump"));
    EXPECT_EQ(hero.currentAnimation, &hero.smallJump);
}

TEST_F(PembleTest, LeftAndRightTogetherGoRightFacingRight) {
    set(KeyCode::Left, true);
    set(KeyCode::Right, true);
    hero.handleInput();

    EXPECT_EQ(hero.velocity.x, 225.f);
    EXPECT_EQ(hero.currentAnimation, &hero.smallWalk);
    EXPECT_FALSE(hero.currentAnimation->isMirrored());

    hero.update(kFrame);
    EXPECT_FLOAT_EQ(hero.getPosition().x, kStartX + 225.f * kFrame);
}

TEST_F(PembleTest, DownWithADirectionCrouchesInPlaceFacingThatWay) {
    hero.powerUp();
    frame();
    set(KeyCode::Down, true);
    set(KeyCode::Left, true);

    for (int i = 0; i < 5; ++i) {
        frame();
        EXPECT_EQ(hero.getPosition().x, kStartX);
        // A negative width starting at the right edge reads the picture from right to left, from
        // 198 back to 182, which mirrors it.
        EXPECT_EQ(hero.getTextureRect(), sf::IntRect(182 + 16, 1, -16, 32));  // the big crouch, mirrored
    }
}

TEST_F(PembleTest, SmallCrouchShowsTheStandingFrame) {
    set(KeyCode::Down, true);
    frame();

    EXPECT_EQ(hero.getTextureRect(), sf::IntRect(80, 34, 16, 16));
    EXPECT_EQ(hero.velocity.x, 0.f);
}

// In the air a direction changes the speed and the facing only. Switching to the walk animation
// here would also bring back the taller standing box in mid-jump.
TEST_F(PembleTest, DirectionInTheAirTurnsTheHeroButKeepsTheJumpPictureAndBox) {
    jump();
    set(KeyCode::Left, true);
    frame();

    EXPECT_LT(hero.getPosition().x, kStartX);
    EXPECT_EQ(hero.currentAnimation, &hero.smallJump);
    EXPECT_TRUE(hero.currentAnimation->isMirrored());
    EXPECT_EQ(hero.getTextureRect(), sf::IntRect(165 + 16, 34, -16, 16));
    EXPECT_EQ(hero.collisionBox, kSmallJumpBox);
}

// Picture and box are restored at different moments: standing brings back the picture, while the
// box keeps its lowered top until the walk begins.
TEST_F(PembleTest, JumpBoxStaysAfterLandingUntilAWalkStartsOnTheGround) {
    jump();
    ASSERT_TRUE(landAgain());
    frame();  // the standing animation is chosen here and shown from the next frame
    frame();

    EXPECT_EQ(hero.currentAnimation, &hero.smallStand);
    EXPECT_EQ(hero.getTextureRect(), sf::IntRect(80, 34, 16, 16));
    EXPECT_EQ(hero.collisionBox, kSmallJumpBox);

    set(KeyCode::Right, true);
    frame();
    EXPECT_EQ(hero.collisionBox, kSmallBox);
}

TEST_F(PembleTest, TenthCoinGivesALifeAndStartsTheCountAgain) {
    // Starting at 8 shows both sides of the limit: the first coin makes 9 and gives no life, the
    // second makes ten, which sets the count to 0 and the lives from 3 to 4. The two coins
    // together score 400.
    hero.coins = 8;
    hero.collectCoin();
    EXPECT_EQ(hero.coins, 9);
    EXPECT_EQ(hero.lifeCount, 3);
    EXPECT_FALSE(isPlaying("1UP"));

    hero.collectCoin();

    EXPECT_TRUE(isPlaying("CollectCoin"));
    EXPECT_TRUE(isPlaying("1UP"));
    EXPECT_EQ(hero.coins, 0);
    EXPECT_EQ(hero.lifeCount, 4);
    EXPECT_EQ(hero.score, 400);
}

TEST_F(PembleTest, PowerUpGrowsOnceAndScoresEveryTime) {
    hero.powerUp();
    EXPECT_EQ(hero.powerState, Pemble::kBig);
    EXPECT_EQ(hero.getSize(), sf::Vector2f(50.f, 100.f));
    EXPECT_EQ(hero.getPosition().y, kFloorY - 100.f);  // feet kept in place
    EXPECT_EQ(hero.collisionBox, kBigBox);
    EXPECT_EQ(hero.score, 1000);
    silence();

    // The hero is already big, so his top stays at y 550 instead of rising by another 50, while
    // the sound and the 1000 points come again.
    hero.powerUp();

    EXPECT_TRUE(isPlaying("PowerUp"));
    EXPECT_EQ(hero.getPosition().y, kFloorY - 100.f);
    EXPECT_EQ(hero.getSize(), sf::Vector2f(50.f, 100.f));
    EXPECT_EQ(hero.score, 2000);
}

TEST_F(PembleTest, HitWhenSmallKillsTheHero) {
    // The life is taken inside this call, from 3 to 2, without waiting for a frame.
    hero.powerDown();

    EXPECT_TRUE(hero.invincible);
    EXPECT_FALSE(hero.alive);
    EXPECT_FALSE(hero.controlsEnabled);
    EXPECT_EQ(hero.lifeCount, 2);
    EXPECT_TRUE(isPlaying("Death"));
    EXPECT_EQ(hero.velocity, sf::Vector2f(0.f, MySprite::kBaseSpeed * Pemble::kJumpSpeedFactor));
    EXPECT_EQ(hero.currentAnimation, &hero.deathAnimation);
}

TEST_F(PembleTest, HitWhenBigShrinksAndGivesTwoSecondsOfTheSharedTimer) {
    hero.powerUp();
    frame();
    silence();

    hero.powerDown();

    EXPECT_TRUE(isPlaying("PowerDown"));
    EXPECT_TRUE(hero.alive);
    EXPECT_EQ(hero.powerState, Pemble::kSmall);
    EXPECT_EQ(hero.getSize(), sf::Vector2f(50.f, 50.f));
    EXPECT_EQ(hero.getPosition().y, kFloorY - 50.f);
    EXPECT_EQ(hero.collisionBox, kSmallBox);
    EXPECT_TRUE(hero.invincible);
    EXPECT_EQ(hero.invincibleTime, 2.f);

    // A quarter second is exact in binary, so seven steps make exactly 1.75 and the eighth exactly
    // 2. A step that rounds could end the invincibility one step early or late.
    constexpr float kStep = 0.25f;
    for (int i = 0; i < 7; ++i) {
        hero.update(kStep);
    }
    EXPECT_TRUE(hero.invincible);
    hero.update(kStep);
    EXPECT_FALSE(hero.invincible);
    // The timer is handed back at zero, so the next wait that uses it starts from the beginning.
    EXPECT_EQ(timer, 0.f);
    EXPECT_EQ(hero.invincibleTime, 0.f);
}

TEST_F(PembleTest, InvincibilityEndsEarlyWhenAnotherWaitHasFilledTheTimer) {
    hero.powerUp();
    hero.powerDown();
    // Stands for time counted by another wait. One step of 0.25 then reaches the limit of 2, so
    // the invincibility lasts a quarter second instead of two.
    timer = 1.75f;

    hero.update(0.25f);

    EXPECT_FALSE(hero.invincible);
}

struct FallCase {
    const char* name;
    bool big;
    // Top of the hero, not his feet.
    float y;
    bool dies;
};

class PembleFallTest : public ::testing::TestWithParam<FallCase> {};

TEST_P(PembleFallTest, FallingPastTheLineMovesTheHeroDownAndKillsHimOnce) {
    const FallCase& row = GetParam();
    ScopedGlobals globals;
    SoundBoard board;
    Pemble hero;
    if (row.big) {
        hero.powerUp();
    }
    // Placed after growing, since powerUp moves the hero up by 50 to keep his feet in place and
    // would spoil the exact height.
    hero.setPosition(400.f, row.y);

    // With no time passing the hero does not move, so the fall check sees exactly the row's
    // height.
    hero.update(0.f);

    EXPECT_EQ(hero.alive, !row.dies);
    EXPECT_EQ(hero.getPosition().y, row.dies ? 1500.f : row.y);
    EXPECT_EQ(hero.getPosition().x, 400.f);
    EXPECT_EQ(hero.lifeCount, row.dies ? 2 : 3);

    if (row.dies) {  // the dead hero keeps falling but never dies again
        for (int i = 0; i < 60; ++i) {
            hero.update(kFrame);
        }
        EXPECT_EQ(hero.lifeCount, 2);
    }
}

// The limit itself is still survived; half a unit more is fatal. The big hero's limit is 50 lower
// than the small one's, 868 against 818.
INSTANTIATE_TEST_SUITE_P(Line, PembleFallTest,
                         ::testing::Values(FallCase{"SmallOnTheLine", false, 818.f, false},
                                           FallCase{"SmallPastTheLine", false, 818.5f, true},
                                           FallCase{"BigOnTheLine", true, 868.f, false},
                                           FallCase{"BigPastTheLine", true, 868.5f, true}),
                         [](const ::testing::TestParamInfo<FallCase>& info) { return std::string(info.param.name); });

TEST_F(PembleTest, DeathFrameIsNeverMirrored) {
    set(KeyCode::Left, true);
    frame();
    ASSERT_TRUE(hero.currentAnimation->isMirrored());

    hero.die();
    EXPECT_EQ(hero.getTextureRect(), sf::IntRect(182, 34, 16, 16));

    // Brought back in mid-air the way a level reset does it, still showing the death frame, with Left held.
    hero.alive = true;
    hero.controlsEnabled = true;
    hero.airborne = true;
    hero.setPosition(kStartX, 100.f);
    // Left is still held, so this frame may turn the animation in use, which is the death
    // animation itself. The second death must show it unmirrored all the same: left 182 with width
    // 16, not 198 with width -16.
    frame();
    hero.die();

    EXPECT_EQ(hero.getTextureRect(), sf::IntRect(182, 34, 16, 16));
    EXPECT_FALSE(hero.deathAnimation.isMirrored());
}

TEST_F(PembleTest, PoleSlideRunsAt330UntilTheFootOfThePole) {
    hero.setPosition(kStartX, 300.f);
    hero.slideDownPole();
    EXPECT_FALSE(hero.controlsEnabled);
    EXPECT_EQ(hero.currentAnimation, &hero.smallPole);
    EXPECT_EQ(hero.velocity, sf::Vector2f(0.f, 330.f));

    // The slide ends at y 580 exactly: half a unit above it the speed is still 330, and at 580 it
    // is zero. Each call sets the speed anew from the current height.
    hero.setPosition(kStartX, 579.5f);
    hero.slideDownPole();
    EXPECT_EQ(hero.velocity, sf::Vector2f(0.f, 330.f));

    hero.setPosition(kStartX, 580.f);
    hero.slideDownPole();
    EXPECT_EQ(hero.velocity, sf::Vector2f(0.f, 0.f));
}

TEST_F(PembleTest, CastleWalkEndsAtTheDoorWithTheHeroVanished) {
    // Half a unit short of the door at x 10935 the call sets the walking speed and returns false;
    // from the door on it stops the hero and returns true.
    hero.setPosition(10934.5f, kFloorY - 50.f);
    EXPECT_FALSE(hero.walkToCastle());
    EXPECT_EQ(hero.velocity.x, 300.f);
    EXPECT_FALSE(hero.airborne);
    EXPECT_EQ(hero.currentAnimation, &hero.smallWalk);
    EXPECT_EQ(hero.getFillColor(), sf::Color::White);

    hero.setPosition(10935.f, kFloorY - 50.f);
    EXPECT_TRUE(hero.walkToCastle());
    EXPECT_EQ(hero.velocity, sf::Vector2f(0.f, 0.f));
    // The hero vanishes by becoming fully transparent. The playthrough test waits for this zero
    // alpha to know that the walk is over.
    EXPECT_EQ(hero.getFillColor().a, 0);
}

}  // namespace
