/*
 * Checks the three states of a Torvik, walking, resting shell and sliding shell, and how the
 * hero's touch moves it between them: a stomp leaves a resting shell, a touch from the ground
 * kicks that into a slide, and a jump on it stops the slide. Several tests call hitByPlayer
 * directly to see one response without movement; those that use step() also cover the manager
 * passing the touch on. The hero's airborne flag decides between stomp and hurt, so it has to be
 * set before the touch.
 */
#include "enemies/EnemyFixture.h"

#include <ostream>
#include <string>

using testing_support::isPlaying;

namespace {
constexpr float kBounce = -704.f;
const sf::IntRect kShellFrame(160, 17, 16, 14);

// Sets by hand what a stomp or a kick would leave. The animation pointer refers to a member of the
// same Torvik, so it holds only while that object stays in place, which the heap allocation in
// addEnemy ensures.
void makeShell(Torvik& torvik, int state, float vx) {
    torvik.state = state;
    torvik.setSize({50.f, 40.f});
    torvik.collisionBox = {0.f, 0.f, 50.f, 40.f};
    torvik.currentAnimation = &torvik.shellAnimation;
    torvik.velocity = {vx, 0.f};
}
}  // namespace

using TorvikTest = EnemyFixture;

// The sound is the same as for a stomp and does not tell the two apart; the unchanged state, size
// and speed do.
TEST_F(TorvikTest, WalkInOnTheGroundSquishesAndHurtsButTheTorvikWalksOn) {
    makeHeroBig();
    Torvik& torvik = addTorvik(300.f, 525.f);
    hero->setPosition(260.f, 500.f);

    torvik.hitByPlayer(hero.get());

    EXPECT_TRUE(isPlaying("Squish"));
    EXPECT_EQ(hero->powerState, Pemble::kSmall);
    EXPECT_TRUE(hero->invincible);
    EXPECT_EQ(hero->score, 0);
    EXPECT_EQ(torvik.state, Torvik::Walking);
    EXPECT_EQ(torvik.getSize(), sf::Vector2f(50.f, 75.f));
    EXPECT_FLOAT_EQ(torvik.velocity.x, -75.f);
}

// The walker is 75 tall and the shell 40, so the body has to drop by 35, from 525 to 560. Without
// that the shell would hang above the ground.
TEST_F(TorvikTest, StompLeavesAShellWithItsFeetInPlace) {
    Torvik& torvik = addTorvik(300.f, 525.f);  // feet at 600
    hero->setPosition(300.f, 510.f);
    hero->airborne = true;

    torvik.hitByPlayer(hero.get());

    EXPECT_TRUE(isPlaying("Squish"));
    EXPECT_EQ(hero->score, 200);
    EXPECT_FLOAT_EQ(hero->velocity.y, kBounce);
    EXPECT_TRUE(hero->airborne);
    EXPECT_TRUE(hero->alive);
    EXPECT_EQ(torvik.state, Torvik::ShellResting);
    EXPECT_EQ(torvik.getSize(), sf::Vector2f(50.f, 40.f));
    EXPECT_EQ(torvik.getPosition(), sf::Vector2f(300.f, 560.f));
    EXPECT_FLOAT_EQ(torvik.getPosition().y + torvik.getSize().y, 600.f);
    EXPECT_EQ(torvik.collisionBox, sf::FloatRect(0.f, 0.f, 50.f, 40.f));
    EXPECT_EQ(torvik.velocity, sf::Vector2f(0.f, 0.f));

    torvik.update(0.f);  // the shell picture shows from the next update
    EXPECT_EQ(torvik.getTextureRect(), kShellFrame);
}

// A Glumpet would hurt the hero at this height; for a Torvik being airborne is enough.
TEST_F(TorvikTest, TheManagerHandsEveryTouchToTheTorvikWhateverTheSide) {
    Torvik& torvik = addTorvik(300.f, 525.f);
    hero->setPosition(330.f, 540.f);  // below the Torvik's top, yet in the air: still a stomp
    hero->airborne = true;
    step();
    EXPECT_EQ(torvik.state, Torvik::ShellResting);
    EXPECT_EQ(hero->score, 200);
}

// The shell slides away from the side the hero stands on, judged after the shell's 5-pixel nudge to the right:
// a shell at x 300 has its centre at 330 when the side is chosen.
struct Kick {
    const char* name;
    float heroX;
    float speed;

    // Failures name the case rather than dumping its bytes.
    friend void PrintTo(const Kick& c, std::ostream* os) { *os << c.name; }
};

class TorvikKickTest : public EnemyFixture, public ::testing::WithParamInterface<Kick> {};

// The hero's left edge is what is compared with 330, not his centre. At 329.9 his 50-wide body is
// centred on 354.9, yet he counts as standing on the left and the shell goes right; at exactly 330
// it goes left.
TEST_P(TorvikKickTest, SendsTheShellAwayFromTheHero) {
    Torvik& torvik = addTorvik(300.f, 560.f);
    makeShell(torvik, Torvik::ShellResting, 0.f);
    hero->setPosition(GetParam().heroX, 550.f);

    torvik.hitByPlayer(hero.get());

    EXPECT_TRUE(isPlaying("Kick"));
    EXPECT_EQ(torvik.state, Torvik::ShellSliding);
    EXPECT_EQ(torvik.getPosition(), sf::Vector2f(305.f, 560.f));
    EXPECT_EQ(torvik.velocity, sf::Vector2f(GetParam().speed, 0.f));
    EXPECT_TRUE(hero->invincible);
    EXPECT_FLOAT_EQ(hero->invincibleTime, 0.2f);
    EXPECT_TRUE(hero->alive);
}

INSTANTIATE_TEST_SUITE_P(Torvik, TorvikKickTest,
                         ::testing::Values(Kick{"FromTheLeft", 260.f, 350.f},
                                           Kick{"LeftOfTheCentreAfterTheNudge", 329.9f, 350.f},
                                           Kick{"OnTheCentreAfterTheNudge", 330.f, -350.f},
                                           Kick{"FromTheRight", 345.f, -350.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TorvikTest, AKickedShellCannotHurtTheHeroForTheNextPointTwoSeconds) {
    Torvik& torvik = addTorvik(300.f, 560.f);
    makeShell(torvik, Torvik::ShellResting, 0.f);
    hero->setPosition(280.f, 550.f);

    // The hero covers x 280 to 330. The nudge puts the shell at 305 and 0.01 s at 350 adds at most
    // 3.5, so it is still over him in the next step.
    step(0.01f);  // the kick
    ASSERT_EQ(torvik.state, Torvik::ShellSliding);
    step(0.01f);  // still overlapping, but the hero is safe
    EXPECT_TRUE(hero->alive);
    EXPECT_EQ(torvik.state, Torvik::ShellSliding);

    // The hero's own update ends the spell on the shared timer.
    hero->update(0.1f);
    // The timer is at 0.1 here; the second call brings it to the 0.2 limit.
    EXPECT_TRUE(hero->invincible);
    hero->update(0.1f);
    EXPECT_FALSE(hero->invincible);
}

// The shell is already 40 tall, so another drop of 35 would sink it to 595, into the ground.
// Points are given for stomping the walker, not for stopping the shell.
TEST_F(TorvikTest, JumpingOnASlidingShellStopsItSilently) {
    Torvik& torvik = addTorvik(300.f, 560.f);
    makeShell(torvik, Torvik::ShellSliding, -350.f);
    hero->setPosition(300.f, 515.f);
    hero->airborne = true;

    torvik.hitByPlayer(hero.get());

    EXPECT_EQ(torvik.state, Torvik::ShellResting);
    EXPECT_EQ(torvik.velocity, sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(torvik.getPosition(), sf::Vector2f(300.f, 560.f));  // no drop this time
    EXPECT_FLOAT_EQ(hero->velocity.y, kBounce);
    EXPECT_EQ(hero->score, 0);
    EXPECT_FALSE(isPlaying("Squish"));
    EXPECT_FALSE(isPlaying("Kick"));
}

// The touch is the same as in the jump case except that he is grounded, so he is hurt and the
// shell keeps its state and speed.
TEST_F(TorvikTest, ASlidingShellHurtsAHeroOnTheGround) {
    makeHeroBig();
    Torvik& torvik = addTorvik(300.f, 560.f);
    makeShell(torvik, Torvik::ShellSliding, -350.f);
    hero->setPosition(270.f, 500.f);

    step();

    EXPECT_EQ(hero->powerState, Pemble::kSmall);
    EXPECT_TRUE(hero->invincible);
    EXPECT_EQ(torvik.state, Torvik::ShellSliding);
    EXPECT_FLOAT_EQ(torvik.velocity.x, -350.f);
    EXPECT_FALSE(isPlaying("Squish"));
    EXPECT_TRUE(isPlaying("PowerDown"));
}
