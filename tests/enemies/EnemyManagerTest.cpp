#include "enemies/EnemyFixture.h"

#include <ostream>
#include <string>

using testing_support::isPlaying;

namespace {
// Puts a Torvik straight into the sliding state without a stomp and a kick. Size and box have to
// change with the state: a walker is 75 tall and a shell 40, so a shell placed at y 560 has its
// feet at 600.
void makeSlidingShell(Torvik& torvik, float vx) {
    torvik.state = Torvik::ShellSliding;
    torvik.setSize({50.f, 40.f});
    torvik.collisionBox = {0.f, 0.f, 50.f, 40.f};
    torvik.velocity = {vx, 0.f};
}
}  // namespace

using EnemyManagerTest = EnemyFixture;

// The shell covers x 300 to 350 and overlaps both neighbours (290 to 340 and 320 to 370). One pass
// therefore removes an entry before the shell's own index and one after it, and the walk has to
// allow for both shifts, or the far enemy would be skipped or handled twice.
TEST_F(EnemyManagerTest, ASlidingShellKnocksOutEveryEnemyItTouchesAndTheWalkGoesOn) {
    hero->setPosition(600.f, 100.f);             // near enough that nothing is culled
    Glumpet& before = addGlumpet(290.f, 555.f);  // handled before the shell reaches it
    Torvik& shell = addTorvik(300.f, 560.f);
    makeSlidingShell(shell, 350.f);
    addGlumpet(320.f, 555.f);  // removed before its turn comes
    Glumpet& far = addGlumpet(900.f, 555.f);
    // Read now, because the step destroys this enemy and leaves the reference dangling.
    const float beforeX = before.getPosition().x;
    const float farX = far.getPosition().x;
    ASSERT_LT(beforeX, 300.f);

    step(0.01f);

    ASSERT_EQ(enemyManager->enemies.size(), 2u);
    // The shell moved from index 1 to 0. Erasing shifts the pointers in the list, not the enemies,
    // so the reference is still good.
    EXPECT_EQ(enemyManager->enemies[0].get(), &shell);
    EXPECT_EQ(enemyManager->enemies[1].get(), &far);
    EXPECT_FLOAT_EQ(far.getPosition().x, farX - 75.f * 0.01f);  // moved exactly once
    EXPECT_EQ(shell.state, Torvik::ShellSliding);
    EXPECT_FLOAT_EQ(shell.velocity.x, 350.f);
    EXPECT_TRUE(isPlaying("Squish"));
}

TEST_F(EnemyManagerTest, ARestingShellKnocksOutNobody) {
    hero->setPosition(600.f, 100.f);  // near enough that nothing is culled
    Torvik& shell = addTorvik(300.f, 560.f);
    makeSlidingShell(shell, 0.f);
    // Set after the helper, which would otherwise overwrite it with the sliding state. The overlap
    // with the Glumpet is as deep as in the sliding case, so distance is not what saves it.
    shell.state = Torvik::ShellResting;
    addGlumpet(320.f, 555.f);
    step(0.01f);
    EXPECT_EQ(enemyManager->enemies.size(), 2u);
    EXPECT_FALSE(isPlaying("Squish"));
}

// Pipes turn every enemy round; only a sliding shell clicks.
struct PipeCase {
    const char* name;
    int kind;
    // Read only for a Torvik; the Glumpet row passes 0 as filler.
    int state;
    bool collide;

    // Failures name the case rather than dumping its bytes.
    friend void PrintTo(const PipeCase& c, std::ostream* os) { *os << c.name; }
};

// Adds just the parameter interface, since EnemyFixture already brings the test base class and
// TestWithParam would bring it in a second time.
class EnemyPipeTest : public EnemyFixture, public ::testing::WithParamInterface<PipeCase> {};

// All three bodies are 50 wide and start at x 355, so they reach 405, 5 past the pipe's x. Their
// feet are all at 600: 550 + 50, 525 + 75 and 560 + 40.
TEST_P(EnemyPipeTest, ReversesAtAPipe) {
    const PipeCase& c = GetParam();
    hero->setPosition(600.f, 100.f);  // near enough that nothing is culled
    addPipe(400.f, 490.f);
    Enemy* enemy = nullptr;
    if (c.kind == TypeCode::Glumpet) {
        enemy = &addGlumpet(355.f, 550.f);
        // Enemies start out walking left, so the speed is made positive to send this one into the
        // pipe.
        enemy->velocity.x = 75.f;
    } else {
        Torvik& torvik = addTorvik(355.f, 525.f);
        if (c.state == Torvik::ShellSliding) {
            makeSlidingShell(torvik, 350.f);
            torvik.setPosition(355.f, 560.f);
        } else {
            torvik.velocity.x = 75.f;
        }
        enemy = &torvik;
    }
    const float speed = enemy->velocity.x;

    step(0.01f);

    EXPECT_FLOAT_EQ(enemy->velocity.x, -speed);
    EXPECT_LT(enemy->getPosition().x, 355.f);
    EXPECT_EQ(isPlaying("Collide"), c.collide);
}

// The case names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(EnemyManager, EnemyPipeTest,
                         ::testing::Values(PipeCase{"Glumpet", TypeCode::Glumpet, 0, false},
                                           PipeCase{"WalkingTorvik", TypeCode::Torvik, Torvik::Walking, false},
                                           PipeCase{"SlidingShell", TypeCode::Torvik, Torvik::ShellSliding, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A start point spawns while it lies less than 600 to the right of the hero, however far left it is.
struct SpawnCase {
    const char* name;
    int kind;
    float x;
    bool spawns;
    bool marked;

    // Failures name the case rather than dumping its bytes.
    friend void PrintTo(const SpawnCase& c, std::ostream* os) { *os << c.name; }
};

class EnemySpawnTest : public EnemyFixture, public ::testing::WithParamInterface<SpawnCase> {};

// The hero at x 100 puts the line at 700: 699.9 spawns, 700 does not. An unknown kind inside the
// line makes no enemy but still uses up its start point.
TEST_P(EnemySpawnTest, SpawnsOnlyInsideTheLine) {
    const SpawnCase& c = GetParam();
    hero->setPosition(100.f, 600.f);
    enemyManager->spawns.push_back(std::make_unique<EnemySpawn>());
    enemyManager->spawns.back()->kind = c.kind;
    enemyManager->spawns.back()->position = {c.x, 400.f};

    enemyManager->spawn(hero.get());

    // The point stays listed after the call that uses it, even at -3000, which is far beyond the
    // distance at which a later call drops used points.
    ASSERT_EQ(enemyManager->spawns.size(), 1u);
    EXPECT_EQ(enemyManager->spawns[0]->spawned, c.marked);
    ASSERT_EQ(enemyManager->enemies.size(), c.spawns ? 1u : 0u);
    if (c.spawns) {
        const Enemy& enemy = *enemyManager->enemies[0];
        EXPECT_EQ(enemy.typeCode, c.kind);
        EXPECT_TRUE(enemy.alive);
        EXPECT_EQ(enemy.getPosition(), sf::Vector2f(c.x, 400.f));
        // The same pointer, not an equal copy: the sprites draw from the manager's sheet, so it
        // has to stay loaded while they are in use.
        EXPECT_EQ(enemy.getTexture(), enemyManager->texture.get());
        // Given the sheet without losing the walking frame it was built with.
        EXPECT_EQ(enemy.getTextureRect(),
                  enemy.typeCode == TypeCode::Glumpet ? sf::IntRect(0, 16, 16, 16) : sf::IntRect(96, 8, 16, 24));
    }

    enemyManager->spawn(hero.get());
    EXPECT_EQ(enemyManager->enemies.size(), c.spawns ? 1u : 0u);  // a start point spawns once
}

INSTANTIATE_TEST_SUITE_P(EnemyManager, EnemySpawnTest,
                         ::testing::Values(SpawnCase{"GlumpetJustInside", TypeCode::Glumpet, 699.9f, true, true},
                                           SpawnCase{"TorvikJustInside", TypeCode::Torvik, 699.9f, true, true},
                                           SpawnCase{"OnTheLine", TypeCode::Glumpet, 700.f, false, false},
                                           SpawnCase{"FarBehindTheHero", TypeCode::Torvik, -3000.f, true, true},
                                           SpawnCase{"UnknownKind", 3, 650.f, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A point is dropped only if it has spawned and lies more than 560 left of the hero. With the hero
// at 660 the limit is exactly 100, where the first point is; at 660.5 it is 100.5 and the point is
// past it.
TEST_F(EnemyManagerTest, DropsASpawnedStartPointMoreThan560BehindTheHero) {
    enemyManager->spawns.push_back(std::make_unique<EnemySpawn>());
    enemyManager->spawns.back()->kind = TypeCode::Glumpet;
    enemyManager->spawns.back()->position = {100.f, 400.f};
    enemyManager->spawns.push_back(std::make_unique<EnemySpawn>());  // fresh, far ahead: stays
    enemyManager->spawns.back()->kind = TypeCode::Glumpet;
    enemyManager->spawns.back()->position = {5000.f, 400.f};

    hero->setPosition(0.f, 600.f);
    enemyManager->spawn(hero.get());
    ASSERT_TRUE(enemyManager->spawns[0]->spawned);

    hero->setPosition(660.f, 600.f);  // exactly 560 behind: kept
    enemyManager->spawn(hero.get());
    EXPECT_EQ(enemyManager->spawns.size(), 2u);

    hero->setPosition(660.5f, 600.f);
    enemyManager->spawn(hero.get());
    ASSERT_EQ(enemyManager->spawns.size(), 1u);
    EXPECT_FLOAT_EQ(enemyManager->spawns[0]->position.x, 5000.f);
    EXPECT_EQ(enemyManager->enemies.size(), 1u);  // the enemy itself is not the spawn list's business
}

// The three culling rules and what happens to enemies that are no longer alive. The hero stands at x 1000 unless
// the case says otherwise; a Glumpet is 50 wide.
struct CullCase {
    const char* name;
    float heroX;
    float x;
    float y;
    bool alive;
    bool dying;
    bool removed;

    // Failures name the case rather than dumping its bytes.
    friend void PrintTo(const CullCase& c, std::ostream* os) { *os << c.name; }
};

class EnemyCullTest : public EnemyFixture, public ::testing::WithParamInterface<CullCase> {};

// With the hero at 1000 the left line is 488, compared with the enemy's right edge: 438 + 50 is on
// it and stays, 437.5 + 50 is past it and goes. This rule needs the hero beyond x 562. Ahead, the
// enemy's x is compared with 3050; at the bottom its y is compared with 768, where equal already
// counts as gone. An enemy that is not alive goes only if it is also dying.
TEST_P(EnemyCullTest, RemovesOnlyTheGone) {
    const CullCase& c = GetParam();
    hero->setPosition(c.heroX, 600.f);
    Glumpet& glumpet = addGlumpet(c.x, c.y);
    glumpet.alive = c.alive;
    glumpet.dying = c.dying;

    enemyManager->cull(hero.get());

    EXPECT_EQ(enemyManager->enemies.empty(), c.removed);
}

INSTANTIATE_TEST_SUITE_P(EnemyManager, EnemyCullTest,
                         ::testing::Values(CullCase{"AboveTheBottom", 1000.f, 1000.f, 767.9f, true, false, false},
                                           CullCase{"FellBelowTheWindow", 1000.f, 1000.f, 768.f, true, false, true},
                                           CullCase{"RightEdgeOnTheLeftLine", 1000.f, 438.f, 500.f, true, false, false},
                                           CullCase{"PastTheLeftLine", 1000.f, 437.5f, 500.f, true, false, true},
                                           CullCase{"HeroNotFarEnoughIn", 562.f, -100.f, 500.f, true, false, false},
                                           CullCase{"HeroJustFarEnoughIn", 562.5f, -100.f, 500.f, true, false, true},
                                           CullCase{"On2050Ahead", 1000.f, 3050.f, 500.f, true, false, false},
                                           CullCase{"Past2050Ahead", 1000.f, 3050.5f, 500.f, true, false, true},
                                           CullCase{"SquashedAndDone", 1000.f, 1000.f, 500.f, false, true, true},
                                           CullCase{"KnockedOutByABlock", 1000.f, 1000.f, 500.f, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// An enemy standing on a block that the hero hits from below is knocked out: silently, and it stays listed.
struct BumpCase {
    const char* name;
    float heroY;
    float heroVy;
    bool knockedOut;

    // Failures name the case rather than dumping its bytes.
    friend void PrintTo(const BumpCase& c, std::ostream* os) { *os << c.name; }
};

class EnemyBlockBumpTest : public EnemyFixture, public ::testing::WithParamInterface<BumpCase> {};

// The block is 55 tall, so its bottom is at 455 and three quarters of its height at 441.25. The
// hero hits it when his top is at or below that level and he is not falling: a speed of 0 is
// enough, 10 downwards is not.
TEST_P(EnemyBlockBumpTest, KnocksOutTheEnemyOnTop) {
    const BumpCase& c = GetParam();
    addBlock(300.f, 400.f);
    Glumpet& glumpet = addGlumpet(302.f, 350.f);  // standing on the block's top
    hero->setPosition(310.f, c.heroY);
    hero->velocity.y = c.heroVy;

    step(0.01f);

    EXPECT_EQ(!glumpet.alive, c.knockedOut);
    ASSERT_EQ(enemyManager->enemies.size(), 1u);
    // A knocked-out enemy is dead without dying, the pair of flags that culling leaves in the
    // list.
    EXPECT_FALSE(glumpet.dying);
    EXPECT_FALSE(isPlaying("Squish"));
    EXPECT_FALSE(isPlaying("Collide"));

    // An enemy that survived was stood on the block again; a knocked-out one lies still, listed, for good.
    const sf::Vector2f where = glumpet.getPosition();
    for (int frame = 0; frame < 3; ++frame) {
        step(0.01f);
    }
    ASSERT_EQ(enemyManager->enemies.size(), 1u);
    if (c.knockedOut) {
        EXPECT_EQ(glumpet.getPosition(), where);
    } else {
        EXPECT_TRUE(glumpet.alive);
        // The block puts the feet back at 400 with no fall speed, then one frame of gravity adds
        // 21.56 to the speed and 0.2156 to y. If landing did not clear the speed, this offset
        // would grow with every frame.
        EXPECT_FLOAT_EQ(glumpet.getPosition().y + glumpet.getSize().y, 400.f + 2156.f * 0.01f * 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(EnemyManager, EnemyBlockBumpTest,
                         ::testing::Values(BumpCase{"RisingUnderTheBlock", 455.f, -500.f, true},
                                           BumpCase{"StillUnderTheBlock", 455.f, 0.f, true},
                                           BumpCase{"FallingAway", 455.f, 10.f, false},
                                           BumpCase{"TopOnTheThreeQuarterLine", 441.25f, -500.f, true},
                                           BumpCase{"TopAboveTheThreeQuarterLine", 441.f, -500.f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// While the hero is dead only the squash countdown goes on. It needs 0.11 s, so 0.05 and 0.10 keep
// the squashed enemy and 0.15 removes it.
TEST_F(EnemyManagerTest, ADeadHeroFreezesTheEnemiesButASquashedOneFinishes) {
    hero->setPosition(1000.f, 600.f);
    Glumpet& walker = addGlumpet(800.f, 500.f);
    Glumpet& squashed = addGlumpet(900.f, 500.f);
    squashed.squish();
    hero->alive = false;
    const sf::Vector2f walkerAt = walker.getPosition();
    const sf::Vector2f squashedAt = squashed.getPosition();

    step(0.05f);
    step(0.05f);
    ASSERT_EQ(enemyManager->enemies.size(), 2u);
    EXPECT_EQ(squashed.getPosition(), squashedAt);

    step(0.05f);  // 0.15 s: the squashed one is done
    ASSERT_EQ(enemyManager->enemies.size(), 1u);
    EXPECT_EQ(enemyManager->enemies[0].get(), &walker);
    EXPECT_EQ(walker.getPosition(), walkerAt);
    // Gravity must not build up during the freeze: three steps of it would leave a speed of 323.4.
    EXPECT_FLOAT_EQ(walker.velocity.y, 0.f);
}

TEST_F(EnemyManagerTest, ANewManagerStartsWithFreshSpawnsAndNoEnemies) {
    EXPECT_TRUE(enemyManager->enemies.empty());
    EXPECT_TRUE(enemyManager->spawns.empty());
    EXPECT_NE(enemyManager->texture, nullptr);
}

// The enemies' drawing given the window alone shows the whole of the last step, as the main game draws a frame that
// falls on a step (`through` 1): every enemy drawn, the walking one where the step left it, the flattened one too.
TEST_F(EnemyManagerTest, DrawingGivenTheWindowAloneShowsTheWholeStep) {
    Glumpet& walking = addGlumpet(40.f, 50.f);
    walking.stepStart.note({48.f, 50.f});  // eight pixels left in the last step
    Glumpet& flattened = addGlumpet(120.f, 60.f);
    flattened.alive = false;
    flattened.dying = true;

    using testing_support::pictureOf;
    const sf::Image alone = pictureOf([](sf::RenderWindow* window) { EnemyManager::draw(window); });
    const sf::Image wholeStep = pictureOf([](sf::RenderWindow* window) { EnemyManager::draw(window, 1.f); });
    const sf::Image stepBegun = pictureOf([](sf::RenderWindow* window) { EnemyManager::draw(window, 0.f); });
    const sf::Image withoutTheFlattened = pictureOf([&](sf::RenderWindow* window) {
        flattened.dying = false;
        EnemyManager::draw(window);
        flattened.dying = true;
    });
    EXPECT_TRUE(testing_support::samePicture(alone, wholeStep));
    EXPECT_FALSE(testing_support::samePicture(wholeStep, stepBegun));  // the step shows in the picture
    EXPECT_FALSE(testing_support::samePicture(alone, withoutTheFlattened));
}
