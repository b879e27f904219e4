/*
 * Checks how a Glumpet moves by itself and what the hero's touch does: a stomp squashes it, while
 * other touches can hurt him. Touches are played through step(), which runs the enemy pass but not
 * the hero's own update, so his speed and invincibility can be read as the contact left them. A
 * squashed enemy stays listed until the global timer, shared with other waits, reaches its
 * deathTime.
 */
#include "enemies/EnemyFixture.h"

#include <ostream>
#include <string>

using testing_support::isPlaying;

namespace {
const sf::IntRect kSquashedFrame(32, 16, 16, 16);
constexpr float kBounce = -704.f;
}  // namespace

using GlumpetTest = EnemyFixture;

// Calls update directly, so nothing can catch the enemy. A quarter of a second advances the
// animation by one frame, moves x to 481.25 and brings the fall speed to 539.
TEST_F(GlumpetTest, WalksLeftAnimatesAndFallsWithNothingUnderIt) {
    Glumpet& glumpet = addGlumpet(500.f, 300.f);
    EXPECT_EQ(glumpet.getTextureRect(), sf::IntRect(0, 16, 16, 16));
    EXPECT_EQ(glumpet.getSize(), sf::Vector2f(50.f, 50.f));
    glumpet.update(0.25f);
    EXPECT_EQ(glumpet.getTextureRect(), sf::IntRect(16, 16, 16, 16));
    EXPECT_FLOAT_EQ(glumpet.getPosition().x, 500.f - 75.f * 0.25f);
    EXPECT_GT(glumpet.getPosition().y, 300.f);
    EXPECT_FLOAT_EQ(glumpet.velocity.y, 2156.f * 0.25f);
}

TEST_F(GlumpetTest, StompWhileRisingSquashesScoresAndBounces) {
    Glumpet& glumpet = addGlumpet(200.f, 500.f);
    hero->setPosition(200.f, 460.f);  // top above the enemy's top, feet inside its box
    hero->airborne = true;
    hero->velocity.y = -300.f;  // still on the way up: it counts all the same

    step();

    EXPECT_EQ(hero->score, 100);
    // The bounce replaces the old speed instead of adding to it: -300 becomes -704, not -1004.
    EXPECT_FLOAT_EQ(hero->velocity.y, kBounce);
    EXPECT_TRUE(hero->airborne);
    EXPECT_EQ(hero->currentAnimation, &hero->smallJump);
    EXPECT_TRUE(hero->alive);
    EXPECT_TRUE(glumpet.dying);
    EXPECT_FLOAT_EQ(glumpet.deathTime, 0.11f);
    EXPECT_EQ(glumpet.getTextureRect(), kSquashedFrame);
    EXPECT_FLOAT_EQ(glumpet.velocity.x, 0.f);
    EXPECT_TRUE(isPlaying("Squish"));
}

// The wait is 0.11 s, so 0.05 and 0.10 keep the enemy and 0.15 ends it. Until then it is both
// alive and dying, so alive alone does not tell whether it can still hurt.
TEST_F(GlumpetTest, SquashedStaysHarmlessUntilTheSharedTimerReachesDeathTime) {
    Glumpet& glumpet = addGlumpet(200.f, 500.f);
    hero->setPosition(200.f, 460.f);
    hero->airborne = true;
    step();
    ASSERT_TRUE(glumpet.dying);

    // Now a walk-in from the ground, which would hurt if the enemy were not flat.
    hero->airborne = false;
    hero->velocity.y = 0.f;
    for (int frame = 0; frame < 2; ++frame) {
        step(0.05f);
        ASSERT_EQ(enemyManager->enemies.size(), 1u) << "removed too early, timer " << timer;
        EXPECT_TRUE(enemyManager->enemies[0]->alive);
        EXPECT_EQ(enemyManager->enemies[0]->getTextureRect(), kSquashedFrame);
    }
    EXPECT_TRUE(hero->alive);
    EXPECT_FALSE(hero->invincible);
    EXPECT_EQ(hero->score, 100);

    step(0.05f);  // 0.15 s on the timer
    EXPECT_TRUE(enemyManager->enemies.empty());
    EXPECT_FLOAT_EQ(timer, 0.f);
}

// deathTime is compared with the timer as it stands, not with the time since the squash: 0.1 +
// 0.02 is 0.12, past 0.11 after a single step.
TEST_F(GlumpetTest, TheCountdownStartsFromWhatTheSharedTimerHolds) {
    Glumpet& glumpet = addGlumpet(200.f, 500.f);
    glumpet.squish();
    timer = 0.1f;  // another wait has been running
    step(0.02f);
    EXPECT_TRUE(enemyManager->enemies.empty());
}

TEST_F(GlumpetTest, SquishingTwiceKeepsTheFirstDeathTime) {
    Glumpet& glumpet = addGlumpet(200.f, 500.f);
    glumpet.squish();
    // Differs from the 0.11 that a first squish sets, so a second call that wrote the time again
    // would show.
    glumpet.deathTime = 0.5f;
    // Stops the first call's sound, so the one found below can only come from the second.
    testing_support::silence();
    glumpet.squish();
    EXPECT_TRUE(isPlaying("Squish"));
    EXPECT_FLOAT_EQ(glumpet.deathTime, 0.5f);
}

// Which touches are stomps: only from the air with the hero's top at or above the enemy's top.
struct GlumpetContact {
    const char* name;
    float heroY;
    bool airborne;
    bool stomp;

    // Failures name the case rather than dumping its bytes.
    friend void PrintTo(const GlumpetContact& c, std::ostream* os) { *os << c.name; }
};

class GlumpetContactTest : public EnemyFixture, public ::testing::WithParamInterface<GlumpetContact> {};

// The first and last rows share the height 410 and differ only in airborne, so height alone does
// not make a stomp. The enemy's top is at 500: level still counts, half a pixel lower does not.
TEST_P(GlumpetContactTest, StompsOrHurtsABigHero) {
    const GlumpetContact& c = GetParam();
    makeHeroBig();  // 50 x 100: a hurt hero shrinks and survives
    Glumpet& glumpet = addGlumpet(200.f, 500.f);
    hero->setPosition(210.f, c.heroY);
    hero->airborne = c.airborne;

    step();

    EXPECT_EQ(glumpet.dying, c.stomp);
    EXPECT_EQ(hero->score, c.stomp ? 100 : 0);
    EXPECT_EQ(hero->powerState, c.stomp ? Pemble::kBig : Pemble::kSmall);
    EXPECT_EQ(hero->invincible, !c.stomp);
}

INSTANTIATE_TEST_SUITE_P(Glumpet, GlumpetContactTest,
                         ::testing::Values(GlumpetContact{"FromAboveInTheAir", 410.f, true, true},
                                           GlumpetContact{"TopsLevelInTheAir", 500.f, true, true},
                                           GlumpetContact{"TopBelowInTheAir", 500.5f, true, false},
                                           GlumpetContact{"WalkInOnTheGround", 410.f, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Invincibility is ended by the hero's own update, which step() does not run, so it lasts through
// the five extra frames.
TEST_F(GlumpetTest, AHurtBigHeroIsWalkedThroughWhileInvincible) {
    makeHeroBig();
    Glumpet& glumpet = addGlumpet(200.f, 500.f);
    hero->setPosition(220.f, 450.f);

    step();
    ASSERT_EQ(hero->powerState, Pemble::kSmall);
    ASSERT_TRUE(hero->invincible);

    const float before = glumpet.getPosition().x;
    for (int frame = 0; frame < 5; ++frame) {
        step();
    }
    EXPECT_TRUE(hero->alive);
    EXPECT_FALSE(glumpet.dying);
    EXPECT_LT(glumpet.getPosition().x, before);  // it keeps walking through
}
