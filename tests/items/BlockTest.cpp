/*
 * Checks how a block answers a sprite that meets it and what it gives when hit. From position and
 * vertical speed collisionResponse picks one of three outcomes: the sprite lands on top, is
 * knocked back from below and bumps the block, or is pushed out at a side. A bump then acts by
 * type and content: a brick breaks for a big hero, a coin is paid at once, and a power-up starts a
 * release that update() finishes on the global timer. Position and speed are set again before each
 * contact, because a response changes them.
 */
#include "items/Block.h"

#include "core/Globals.h"
#include "level/LevelFixture.h"
#include "player/Pemble.h"
#include "powerups/MoveablesManager.h"
#include "sprites/Collision.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace testing_support;

namespace {

const sf::Vector2f kBlockAt(1000.f, 400.f);
const std::string kHitPicture = "Assets/Sprites/Game Items/Block/Hit.png";
// The bottom edge at 455 plus a gap of 3, so 458. Shapes that merely touch count as colliding, so
// without a gap the sprite would meet the block again at once.
constexpr float kBelow = 400.f + 55.f + 3.f;  // where a hit from below leaves the sprite

class BlockTest : public ::testing::Test {
protected:
    BlockTest() { silence(); }

    Block& makeBlock(int type, int content) {
        block.setType(type, content);
        block.setPosition(kBlockAt);
        block.alive = true;
        return block;
    }

    // Puts a sprite where the rules look: its shape's top-left corner and its velocity.
    static void put(MySprite& sprite, sf::Vector2f position, sf::Vector2f speed, bool airborne) {
        sprite.setPosition(position);
        sprite.velocity = speed;
        sprite.airborne = airborne;
    }

    // The hero rising into the block's bottom from straight below.
    void bumpFromBelow(MySprite& sprite) {
        // The top at 450 is 5 inside the block and well below the line at 435.75 where hits from
        // below begin.
        put(sprite, {kBlockAt.x + 2.f, kBlockAt.y + 50.f}, {0.f, -600.f}, true);
        // A failed assertion leaves only this helper; the calling test carries on.
        ASSERT_TRUE(Collision::checkBoundingBox(&sprite, &block));
        block.collisionResponse(&sprite, kFrame);
    }

    // Comparing texture pointers works because the cache returns the same texture for the same
    // path. The animation has to be null as well, or a later update could put one of its frames
    // back over the used picture.
    bool showsUsedPicture() {
        return block.getTexture() == TextureCache::load(kHitPicture).get() && block.currentAnimation == nullptr &&
               block.getTextureRect() == sf::IntRect(0, 0, 16, 16);
    }

    // Members are built in this order and destroyed in reverse, so the graphics context exists
    // before the hero and the block and outlasts them. The sound board is also in place by the
    // time the constructor body calls silence().
    level_fixture::GraphicsContext graphics;
    ScopedGlobals globals;
    SoundBoard board;
    Pemble hero;
    Block block;
};

// A sprite with the hero's shape but not the hero: an enemy or a power-up.
MySprite makeWalker(int code, sf::Vector2f size) {
    MySprite walker;
    walker.typeCode = code;
    walker.setSize(size);
    // The box fills the whole sprite, so its position is also the corner of its collision shape.
    walker.collisionBox = {0.f, 0.f, size.x, size.y};
    walker.alive = true;
    return walker;
}

struct LandingCase {
    const char* name;
    sf::Vector2f size;
    float top;     // the sprite's y
    float speedY;  // its vertical speed
    bool lands;
};

class BlockLandingTest : public BlockTest, public ::testing::WithParamInterface<LandingCase> {};

// The line lies at 65 percent of the sprite's own height, measured from its top, and must not be
// below the block's top at 400. For a small sprite 367.5 + 32.5 is exactly on it, for a big one
// 335 + 65. A vertical speed of 0 may land, -1 may not.
TEST_P(BlockLandingTest, SpriteAboveTheSixtyFivePercentLineLandsWhenNotRising) {
    const LandingCase& row = GetParam();
    makeBlock(Block::Floor, Block::Empty);
    MySprite sprite = makeWalker(TypeCode::Glumpet, row.size);
    put(sprite, {kBlockAt.x + 40.f, row.top}, {100.f, row.speedY}, true);
    ASSERT_TRUE(Collision::checkBoundingBox(&sprite, &block));

    block.collisionResponse(&sprite, kFrame);

    if (row.lands) {
        EXPECT_EQ(sprite.getPosition(), sf::Vector2f(kBlockAt.x + 40.f, kBlockAt.y - row.size.y));
        // The sideways speed of 100 is dropped as well, because the sprite arrived airborne.
        EXPECT_EQ(sprite.velocity, sf::Vector2f(0.f, 0.f));
        EXPECT_FALSE(sprite.airborne);
    } else {
        // Not landed: pushed out at the side instead, at the same height.
        EXPECT_EQ(sprite.getPosition().y, row.top);
        // The sprite's right edge at 1090 is past the block's middle, so it leaves on the right.
        EXPECT_EQ(sprite.getPosition().x, kBlockAt.x + 55.f + 2.f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Line, BlockLandingTest,
    ::testing::Values(LandingCase{"SmallExactlyOnTheLine", {50.f, 50.f}, 400.f - 32.5f, 0.f, true},
                      LandingCase{"SmallJustBelowTheLine", {50.f, 50.f}, 400.f - 32.25f, 0.f, false},
                      LandingCase{"BigExactlyOnTheLine", {50.f, 100.f}, 400.f - 65.f, 50.f, true},
                      LandingCase{"BigJustBelowTheLine", {50.f, 100.f}, 400.f - 64.5f, 50.f, false},
                      LandingCase{"RisingOnTheLine", {50.f, 50.f}, 400.f - 32.5f, -1.f, false}),
    [](const ::testing::TestParamInfo<LandingCase>& info) { return std::string(info.param.name); });

// A walking sprite meets the block under its feet frame after frame, so clearing its sideways
// speed on each landing would stop it.
TEST_F(BlockTest, LandingKeepsTheSidewaysSpeedOfASpriteAlreadyOnTheGround) {
    makeBlock(Block::Floor, Block::Empty);
    put(hero, {kBlockAt.x, kBlockAt.y - 50.f}, {225.f, 30.f}, false);

    block.collisionResponse(&hero, kFrame);

    EXPECT_EQ(hero.velocity, sf::Vector2f(225.f, 0.f));
    EXPECT_FALSE(hero.airborne);
}

struct SideCase {
    const char* name;
    sf::Vector2f position;  // the hero's top-left corner
    float speedY;
    float expectedX;
};

class BlockSideTest : public BlockTest, public ::testing::WithParamInterface<SideCase> {};

// The hero stops at the side and counts as airborne, its vertical speed kept, and nothing is bumped. The side is
// chosen by the hero's right edge against the block's middle (1027.5).
TEST_P(BlockSideTest, HeroIsPushedOutTwoPixelsClearOfTheSide) {
    const SideCase& row = GetParam();
    makeBlock(Block::Question, Block::Coin);
    put(hero, row.position, {225.f, row.speedY}, false);
    // Shapes that only share an edge pass this check too, so the rows that just touch a side do
    // reach the response.
    ASSERT_TRUE(Collision::checkBoundingBox(&hero, &block));

    block.collisionResponse(&hero, kFrame);

    // Leaving on the left gives 1000 - 50 - 2 = 948, on the right 1055 + 2 = 1057. A right edge of
    // exactly 1027.5 goes right, 1027.25 goes left.
    EXPECT_EQ(hero.getPosition(), sf::Vector2f(row.expectedX, row.position.y));
    EXPECT_EQ(hero.velocity, sf::Vector2f(0.f, row.speedY));
    EXPECT_TRUE(hero.airborne);
    EXPECT_EQ(block.content, Block::Coin);
    EXPECT_EQ(hero.score, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, BlockSideTest,
    ::testing::Values(
        // Rising from below with only an edge touching: the shapes do not overlap across, so no bump.
        SideCase{"RisingTouchingTheLeftEdge", {950.f, 450.f}, -600.f, 948.f},
        SideCase{"RisingTouchingTheRightEdge", {1055.f, 450.f}, -600.f, 1057.f},
        // Walking into the block at its height.
        SideCase{"RightEdgeOnTheMiddle", {977.5f, 420.f}, 0.f, 1057.f},
        SideCase{"RightEdgeJustShortOfTheMiddle", {977.25f, 420.f}, 0.f, 948.f}),
    [](const ::testing::TestParamInfo<SideCase>& info) { return std::string(info.param.name); });

// The Glumpet goes first, because its check for silence would fail with the shell's click already
// playing. The sideways speed only changes sign; its size and the vertical speed are kept.
TEST_F(BlockTest, SideMeetingTurnsOtherSpritesAndOnlyTheShellClicks) {
    makeBlock(Block::Floor, Block::Empty);
    MySprite glumpet = makeWalker(TypeCode::Glumpet, {50.f, 50.f});
    put(glumpet, {960.f, 380.f}, {-80.f, 40.f}, false);
    block.collisionResponse(&glumpet, kFrame);
    EXPECT_EQ(glumpet.velocity, sf::Vector2f(80.f, 40.f));
    EXPECT_EQ(glumpet.getPosition(), sf::Vector2f(948.f, 380.f));
    EXPECT_FALSE(isPlaying("Collide"));

    MySprite torvik = makeWalker(TypeCode::Torvik, {50.f, 50.f});
    put(torvik, {1040.f, 380.f}, {-600.f, 0.f}, false);
    block.collisionResponse(&torvik, kFrame);
    EXPECT_EQ(torvik.velocity.x, 600.f);
    EXPECT_EQ(torvik.getPosition(), sf::Vector2f(1057.f, 380.f));
    EXPECT_TRUE(isPlaying("Collide"));
}

// For hits from below the line belongs to the block: 400 + 0.65 * 55 = 435.75. A rising hero whose
// top is on it is knocked down to 458, while a quarter pixel higher he keeps his height and is
// moved sideways.
TEST_F(BlockTest, HitFromBelowStartsExactlyAtTheSixtyFivePercentLine) {
    makeBlock(Block::Destructable, Block::Empty);
    put(hero, {1000.f, kBlockAt.y + 35.75f}, {0.f, -600.f}, false);
    block.collisionResponse(&hero, kFrame);
    EXPECT_EQ(hero.getPosition(), sf::Vector2f(1000.f, kBelow));
    EXPECT_TRUE(isPlaying("Collide"));

    // The click of the first hit would otherwise still be playing at the last check.
    silence();
    put(hero, {1000.f, kBlockAt.y + 35.5f}, {0.f, -600.f}, false);
    block.collisionResponse(&hero, kFrame);
    EXPECT_EQ(hero.getPosition().y, kBlockAt.y + 35.5f);  // a side push instead
    EXPECT_FALSE(isPlaying("Collide"));
}

// The knock back does not depend on the brick breaking: the hero goes from 450 to 458, loses his
// upward speed and stays airborne, ready to fall.
TEST_F(BlockTest, SmallHeroBumpingABrickOnlyKnocksItselfBack) {
    makeBlock(Block::Destructable, Block::Empty);
    bumpFromBelow(hero);

    EXPECT_TRUE(isPlaying("Collide"));
    EXPECT_FALSE(isPlaying("BlockBreak"));
    EXPECT_TRUE(block.alive);
    EXPECT_EQ(hero.getPosition(), sf::Vector2f(kBlockAt.x + 2.f, kBelow));
    EXPECT_EQ(hero.velocity.y, 0.f);
    EXPECT_TRUE(hero.airborne);
}

TEST_F(BlockTest, BigHeroBreaksABrick) {
    makeBlock(Block::Destructable, Block::Empty);
    hero.powerUp();
    silence();

    bumpFromBelow(hero);

    EXPECT_TRUE(isPlaying("BlockBreak"));
    EXPECT_FALSE(block.alive);
}

// Paying out empties the content, and so the second bump gives nothing. The helper puts the hero
// back under the block first, since the first hit left him clear of it.
TEST_F(BlockTest, CoinBlockGivesOneCoinAndShowsItsUsedPicture) {
    makeBlock(Block::Question, Block::Coin);
    bumpFromBelow(hero);

    EXPECT_TRUE(isPlaying("CollectCoin"));
    EXPECT_EQ(hero.score, 200);
    EXPECT_EQ(hero.coins, 1);
    EXPECT_EQ(block.content, Block::Empty);
    EXPECT_TRUE(showsUsedPicture());

    silence();
    bumpFromBelow(hero);
    EXPECT_FALSE(isPlaying("CollectCoin"));
    EXPECT_EQ(hero.score, 200);
    EXPECT_EQ(hero.coins, 1);
}

TEST_F(BlockTest, SpriteOtherThanTheHeroGetsNoCoinAndBreaksNothing) {
    MySprite glumpet = makeWalker(TypeCode::Glumpet, {50.f, 50.f});

    makeBlock(Block::Question, Block::Coin);
    bumpFromBelow(glumpet);
    EXPECT_EQ(glumpet.getPosition().y, kBelow);  // still knocked back
    EXPECT_EQ(block.content, Block::Coin);
    EXPECT_FALSE(showsUsedPicture());
    EXPECT_FALSE(isPlaying("CollectCoin"));

    // A second block, as the first is set up as a question block. bump() is called directly, which
    // leaves the position rules out of this check.
    Block brick;
    brick.setType(Block::Destructable, Block::Empty);
    brick.setPosition(kBlockAt);
    brick.alive = true;
    brick.bump(&glumpet);
    EXPECT_TRUE(brick.alive);
    EXPECT_FALSE(isPlaying("BlockBreak"));
}

// The manager is created after the base class has set up graphics and globals, and deleted here
// before those are torn down. Clearing the pointer keeps the global from dangling after the test.
class BlockReleaseTest : public BlockTest {
protected:
    BlockReleaseTest() { moveablesManager = new MoveablesManager(); }
    ~BlockReleaseTest() override {
        delete moveablesManager;
        moveablesManager = nullptr;
    }

    // Returns a borrowed pointer, or null if the manager holds none of that kind. The tests add no
    // moveables themselves: the items are already listed with alive false, and the end of a
    // release wakes one.
    Moveables* firstOfKind(int code) {
        for (auto& moveable : moveablesManager->moveables) {
            if (moveable->typeCode == code) {
                return moveable.get();
            }
        }
        return nullptr;
    }
};

TEST_F(BlockReleaseTest, MushroomRisesForPointFiftyThreeSecondsThenSitsOnTheUsedBlock) {
    makeBlock(Block::Question, Block::Mushroom);
    bumpFromBelow(hero);

    EXPECT_TRUE(isPlaying("ReleaseItem"));
    EXPECT_TRUE(block.releasing);
    EXPECT_EQ(block.getSize(), sf::Vector2f(55.f, 110.f));
    EXPECT_EQ(block.getPosition(), sf::Vector2f(kBlockAt.x, kBlockAt.y - 55.f));
    EXPECT_EQ(block.collisionBox, sf::FloatRect(0.f, 45.f, 55.f, 55.f));
    EXPECT_EQ(block.currentAnimation, &block.mushroomReleaseAnimation);

    // A bump during the release does nothing.
    silence();
    block.bump(&hero);
    EXPECT_FALSE(isPlaying("ReleaseItem"));

    constexpr float kStep = 0.05f;
    for (int i = 0; i < 10; ++i) {  // 0.5 s: still rising
        block.update(kStep);
    }
    EXPECT_TRUE(block.releasing);
    EXPECT_FALSE(firstOfKind(TypeCode::Mushroom)->alive);

    block.update(kStep);  // 0.55 s

    EXPECT_FALSE(block.releasing);
    EXPECT_EQ(timer, 0.f);
    EXPECT_EQ(block.content, Block::Empty);
    EXPECT_EQ(block.getSize(), sf::Vector2f(55.f, 55.f));
    EXPECT_EQ(block.getPosition(), kBlockAt);
    EXPECT_EQ(block.collisionBox, sf::FloatRect(0.f, 0.f, 55.f, 55.f));
    EXPECT_TRUE(showsUsedPicture());
    Moveables* mushroom = firstOfKind(TypeCode::Mushroom);
    EXPECT_TRUE(mushroom->alive);
    EXPECT_EQ(mushroom->getPosition(), sf::Vector2f(kBlockAt.x, kBlockAt.y - 50.f));
    // Only the kind named by the content wakes; the other item stays dormant.
    EXPECT_FALSE(firstOfKind(TypeCode::OneUp)->alive);
}

// The 0.5 already on the timer plus 0.04 makes 0.54, past the 0.53 limit, so the release ends
// after one short update. How long an item rises thus depends on what the timer holds when the
// block is hit.
TEST_F(BlockReleaseTest, ReleaseEndsOnTheSharedTimerWhichTheBumpDoesNotReset) {
    makeBlock(Block::Invisible, Block::OneUp);
    timer = 0.5f;  // another wait has been counting
    bumpFromBelow(hero);
    EXPECT_EQ(block.currentAnimation, &block.oneUpReleaseAnimation);

    block.update(0.04f);

    EXPECT_FALSE(block.releasing);
    EXPECT_TRUE(firstOfKind(TypeCode::OneUp)->alive);
    EXPECT_EQ(timer, 0.f);
}

}  // namespace
