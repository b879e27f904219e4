// Jump forgiveness: a jump pressed just after the hero walked off a ledge, or just before he lands, when the
// player's assists ask for it; none of it in the game as designed.

#include "player/Pemble.h"

#include "core/Assists.h"
#include "core/Globals.h"
#include "core/Input.h"
#include "core/SimulationStep.h"
#include "enemies/Enemy.h"
#include "items/Block.h"
#include "level/GameItemsManager.h"
#include "level/LevelFixture.h"
#include "replay/StepHook.h"
#include "screens/MainGame.h"
#include "session/Session.h"
#include "support/TemporaryFolder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

constexpr float kStep = static_cast<float>(SimulationStep::kSeconds);
constexpr float kFloorY = 650.f;
constexpr int kLedgeBlocks = 8;  // the floor ends here, over nothing
constexpr float kLedgeX = kLedgeBlocks * 50.f;
constexpr float kStandY = kFloorY - 50.f;
constexpr int kMaxSteps = 240 * 5;  // anything the hero should reach, he reaches well before this
constexpr int kWatchSteps = 40;     // steps watched after a press for a jump that should not come

// The hero on a floor that ends at a ledge, run step by step the way the main game runs him (keys, update, the
// item store's pass), with the thread's assists set by the test and put back after it.
class PembleGraceTest : public ::testing::Test {
protected:
    PembleGraceTest() {
        for (int i = 0; i < kLedgeBlocks; ++i) {
            addBlock(i * Block::kSize, kFloorY);
        }
        hero.input = &keys;
        hero.setPosition(kLedgeX - 120.f, kStandY);
        step(false);  // lands on the floor, the jump key up
        silence();
    }
    ~PembleGraceTest() override { gameState.assists = Assists(); }

    void graces(int ledge, int landing) {
        gameState.assists.ledgeGraceSteps = ledge;
        gameState.assists.landingGraceSteps = landing;
    }

    void addBlock(float x, float y) {
        auto block = std::make_unique<Block>();
        block->setType(Block::Floor, Block::Empty);
        block->setPosition(x, y);
        block->alive = true;
        floor.add(std::move(block));
    }

    // One step with the jump key as given; true when a jump started in it (gravity alone never sends him up).
    bool step(bool up, bool right = false) {
        keys.keys[KeyCode::Up] = up;
        keys.keys[KeyCode::Right] = right;
        const float before = hero.velocity.y;
        hero.handleInput();
        hero.update(kStep);
        floor.updateItems(&hero, kStep);
        return hero.velocity.y < 0.f && hero.velocity.y < before;
    }

    // Walks right until a step ends with nothing under the hero; the next reading of the keys is his first in the
    // air. False if he never gets there.
    bool walkOff() {
        for (int i = 0; i < kMaxSteps; ++i) {
            step(false, true);
            if (hero.airborne) {
                return true;
            }
        }
        return false;
    }

    // Jumps where he stands with a press of one step; the readings in the air up to the one that finds him on the
    // ground again, or 0 if he never lands.
    int jumpAndCountToLanding() {
        EXPECT_TRUE(step(true));
        for (int reading = 1; reading < kMaxSteps; ++reading) {
            if (!hero.airborne) {
                return reading;
            }
            step(false);
        }
        return 0;
    }

    // Steps with the jump key as given until he stands again; false if he never does.
    bool standAgain(bool up) {
        for (int i = 0; i < kMaxSteps; ++i) {
            step(up);
            if (!hero.airborne) {
                return true;
            }
        }
        return false;
    }

    // Jumps that start in `count` steps with the jump key as given.
    int jumpsIn(int count, bool up) {
        int jumps = 0;
        for (int i = 0; i < count; ++i) {
            jumps += step(up) ? 1 : 0;
        }
        return jumps;
    }

    level_fixture::GraphicsContext graphics;
    ScopedGlobals globals;
    SoundBoard board;
    Input keys;
    Pemble hero;
    GameItemsManager floor;
};

struct LedgeCase {
    const char* name;
    int ledgeGrace;
    int landingGrace;
    int pressAt;  // the reading in the air the jump key goes down at, 1 for the first
    bool jumps;
};

void PrintTo(const LedgeCase& row, std::ostream* out) {
    *out << row.name;
}

class PembleLedgeGraceTest : public PembleGraceTest, public ::testing::WithParamInterface<LedgeCase> {};

TEST_P(PembleLedgeGraceTest, AJumpPressedSoonAfterWalkingOffALedgeJumpsAsFromTheGround) {
    const LedgeCase& row = GetParam();
    graces(row.ledgeGrace, row.landingGrace);
    ASSERT_TRUE(walkOff());
    for (int reading = 1; reading < row.pressAt; ++reading) {
        ASSERT_FALSE(step(false, true));
    }

    EXPECT_EQ(step(true, true), row.jumps) << "pressed at reading " << row.pressAt;
    if (row.jumps) {
        EXPECT_FLOAT_EQ(hero.velocity.y, MySprite::kBaseSpeed * Pemble::kJumpSpeedFactor + MySprite::kGravity * kStep);
        EXPECT_TRUE(isPlaying("Jump"));
        EXPECT_EQ(hero.currentAnimation, &hero.smallJump);
    }
    EXPECT_EQ(jumpsIn(kWatchSteps, true), 0) << "the key held on gives no jump later";
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, PembleLedgeGraceTest,
    ::testing::Values(LedgeCase{"AsDesigned", 0, 0, 1, false}, LedgeCase{"OneStepFirst", 1, 0, 1, true},
                      LedgeCase{"OneStepSecond", 1, 0, 2, false}, LedgeCase{"EightLast", 8, 0, 8, true},
                      LedgeCase{"EightPast", 8, 0, 9, false}, LedgeCase{"MostLast", 24, 0, 24, true},
                      LedgeCase{"MostPast", 24, 0, 25, false}, LedgeCase{"AboveTheMostIsTheMost", 1000, 0, 25, false},
                      LedgeCase{"AboveTheMostStillGraces", 1000, 0, 24, true},
                      LedgeCase{"BelowNothingIsAsDesigned", -5, 0, 1, false},
                      LedgeCase{"LandingGraceAloneGivesNone", 0, 24, 1, false}),
    [](const ::testing::TestParamInfo<LedgeCase>& info) { return std::string(info.param.name); });

struct LandingCase {
    const char* name;
    int ledgeGrace;
    int landingGrace;
    int pressBefore;  // readings before the one that finds him on the ground; 0 presses at that one
    bool held;        // the key held from the press on, or let go after one step
    bool jumps;
};

void PrintTo(const LandingCase& row, std::ostream* out) {
    *out << row.name;
}

class PembleLandingGraceTest : public PembleGraceTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(PembleLandingGraceTest, AJumpPressedSoonBeforeLandingJumpsAsHeLandsOnce) {
    const LandingCase& row = GetParam();
    graces(row.ledgeGrace, row.landingGrace);
    // A first jump finds the landing's reading; the second, from the same place, falls the same way.
    const int landing = jumpAndCountToLanding();
    ASSERT_GT(landing, row.pressBefore);
    ASSERT_EQ(jumpsIn(10, false), 0);

    const int pressAt = landing - row.pressBefore;
    ASSERT_TRUE(step(true));
    for (int reading = 1; reading < landing; ++reading) {
        ASSERT_FALSE(step(reading == pressAt || (row.held && reading > pressAt)));
    }
    ASSERT_FALSE(hero.airborne);

    EXPECT_EQ(step(row.held || row.pressBefore == 0), row.jumps) << "pressed " << row.pressBefore << " before";
    EXPECT_EQ(jumpsIn(kWatchSteps, row.held), 0) << "one press, one jump";
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, PembleLandingGraceTest,
    ::testing::Values(
        LandingCase{"AsDesignedTapped", 0, 0, 1, false, false}, LandingCase{"AsDesignedHeld", 0, 0, 1, true, false},
        LandingCase{"AsDesignedAtTheLanding", 0, 0, 0, true, false}, LandingCase{"OneStepTapped", 1, 1, 1, false, true},
        LandingCase{"OneStepTappedTooSoon", 0, 1, 2, false, false},
        LandingCase{"EightTappedLast", 0, 8, 8, false, true}, LandingCase{"EightTappedPast", 0, 8, 9, false, false},
        LandingCase{"EightHeldLast", 0, 8, 8, true, true}, LandingCase{"EightHeldPast", 0, 8, 9, true, false},
        LandingCase{"EightAtTheLanding", 0, 8, 0, true, true}, LandingCase{"MostTappedLast", 0, 24, 24, false, true},
        LandingCase{"MostTappedPast", 0, 24, 25, false, false},
        LandingCase{"AboveTheMostIsTheMost", 0, 1000, 25, false, false},
        LandingCase{"LedgeGraceAloneKeepsNone", 24, 0, 1, false, false}),
    [](const ::testing::TestParamInfo<LandingCase>& info) { return std::string(info.param.name); });

TEST_F(PembleGraceTest, AJumpEndsEveryGraceItCouldHaveHad) {
    graces(Assists::kMaxGraceSteps, Assists::kMaxGraceSteps);

    // From the ground: let go and pressed again at once, the key finds no ground left behind.
    ASSERT_TRUE(step(true));
    ASSERT_FALSE(step(false));
    EXPECT_EQ(jumpsIn(kWatchSteps, true), 0);

    // From a ledge's grace: a second press within the same grace is no second jump.
    ASSERT_TRUE(standAgain(true));
    ASSERT_EQ(jumpsIn(1, false), 0);
    ASSERT_TRUE(walkOff());
    ASSERT_TRUE(step(true, true));
    ASSERT_FALSE(step(false, true));
    EXPECT_EQ(jumpsIn(kWatchSteps, true), 0);
}

TEST_F(PembleGraceTest, FallingFromAJumpsHighestPointIsNoWalkOffALedge) {
    graces(Assists::kMaxGraceSteps, 0);
    ASSERT_TRUE(step(true));
    int rising = 0;
    while (hero.velocity.y < 0.f && rising < kMaxSteps) {
        ASSERT_FALSE(step(false));
        ++rising;
    }
    ASSERT_GT(rising, 0);

    // Falling now as from a ledge, the key let go and pressed again.
    ASSERT_FALSE(step(false));
    EXPECT_EQ(jumpsIn(Assists::kMaxGraceSteps - 1, true), 0);
}

TEST_F(PembleGraceTest, AStompsBounceFromTheGraceLeavesNoJump) {
    graces(Assists::kMaxGraceSteps, 0);
    ASSERT_TRUE(walkOff());
    ASSERT_FALSE(step(false, true));
    Enemy::stompBounce(hero);  // as a Glumpet met just below the ledge bounces him
    const float bounced = hero.velocity.y;
    ASSERT_LT(bounced, 0.f);

    EXPECT_EQ(jumpsIn(Assists::kMaxGraceSteps, true), 0);
    EXPECT_NEAR(hero.velocity.y, bounced + Assists::kMaxGraceSteps * MySprite::kGravity * kStep, 0.01f);
}

// Under a block just above his head the hero bumps it and is down again within the grace of the press that jumped
// as he landed: the press is still taken once.
TEST_F(PembleGraceTest, AKeptPressJumpsOnceUnderALowCeiling) {
    graces(0, Assists::kMaxGraceSteps);
    addBlock(hero.getPosition().x, kStandY - 6.f - Block::kSize);
    const int landing = jumpAndCountToLanding();
    ASSERT_GT(landing, 1);
    ASSERT_LT(landing, Assists::kMaxGraceSteps) << "the ceiling should bring him down within a grace";
    ASSERT_EQ(jumpsIn(5, false), 0);

    ASSERT_TRUE(step(true));
    for (int reading = 1; reading < landing; ++reading) {
        ASSERT_FALSE(step(reading == landing - 1));  // pressed anew at the last step in the air: kept
    }
    ASSERT_TRUE(step(false)) << "the kept press jumps as he lands";

    int landings = 0;
    int jumps = 0;
    for (int i = 0; i < landing * 3; ++i) {
        const bool wasAirborne = hero.airborne;
        jumps += step(false) ? 1 : 0;
        landings += wasAirborne && !hero.airborne ? 1 : 0;
    }
    EXPECT_GE(landings, 1);
    EXPECT_EQ(jumps, 0);
}

TEST_F(PembleGraceTest, NoGraceOutlivesADeath) {
    graces(Assists::kMaxGraceSteps, Assists::kMaxGraceSteps);

    // Off the ledge, then dead and brought back in the air the way a level reset does it.
    ASSERT_TRUE(walkOff());
    hero.die();
    hero.alive = true;
    hero.controlsEnabled = true;
    hero.velocity = {0.f, 0.f};
    EXPECT_EQ(jumpsIn(1, false) + jumpsIn(1, true), 0) << "the ledge's grace went with the life";

    // A press kept in the air, then dead and brought back standing on the floor.
    hero.setPosition(kLedgeX - 120.f, kStandY - 100.f);
    ASSERT_EQ(jumpsIn(1, false) + jumpsIn(1, true), 0);
    ASSERT_TRUE(hero.airborne);
    hero.die();
    hero.alive = true;
    hero.controlsEnabled = true;
    hero.velocity = {0.f, 0.f};
    hero.setPosition(kLedgeX - 120.f, kStandY);
    EXPECT_EQ(jumpsIn(kWatchSteps, false), 0) << "the kept press went with the life";
}

// A game's own folders for the test's life: its data, state and settings in a temporary folder.
class OwnFolders {
public:
    OwnFolders() {
        for (const char* variable : kVariables) {
            const char* value = std::getenv(variable);
            before.emplace_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
            setenv(variable, (temp.path / variable).c_str(), 1);
        }
    }
    ~OwnFolders() {
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (before[i]) {
                setenv(kVariables[i], before[i]->c_str(), 1);
            } else {
                unsetenv(kVariables[i]);
            }
        }
    }
    TemporaryFolder temp;

private:
    static constexpr const char* kVariables[] = {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME"};
    std::vector<std::optional<std::string>> before;
};

// Ground from the start to a ledge eight cells on, a pit, then ground again to the pole.
std::string ledgeLevel() {
    std::string text = "size 1650 768\nname LEDGE\nclock 120\ngrid 0\n";
    for (const char* row : {"11|", "12|"}) {
        text += std::string(row) + std::string(8, '#') + std::string(6, ' ') + std::string(16, '#') + "\n";
    }
    return text + "end\npole 1400 129\n";
}

// Drives the hero step by step, whatever the frames: the thread's assists set before each step (where a replay
// puts its own), then whatever `keys` sets; after the step, `watch` looks at the game.
class StepDriver final : public StepHook {
public:
    void beforeStep(std::uint64_t, Input& input) override {
        gameState.assists = assists;
        if (keys) {
            keys(input);
        }
    }
    void afterStep(std::uint64_t, const Input&) override {
        if (watch) {
            watch();
        }
    }

    Assists assists;
    std::function<void(Input&)> keys;
    std::function<void()> watch;
};

// In the game's own frame loop at several frame rates, one with stalls: Right held from the level's start, the jump
// key pressed for one step at a reading after the hero walked off the ledge. The grace is the same number of steps
// at every rate.
TEST(PembleGraceFrames, TheLedgesGraceIsStepsAtEveryFrameRate) {
    level_fixture::keepGraphicsContext();
    OwnFolders folders;
    const std::string level = (folders.temp.path / "ledge.level").string();
    std::ofstream(level) << ledgeLevel();
    const float steadyRates[] = {1.f / 30.f, 1.f / 60.f, 1.f / 144.f, 0.f};  // 0: frames of 60 Hz and stalls
    for (const float rate : steadyRates) {
        for (const int pressAt : {Assists::kMaxGraceSteps, Assists::kMaxGraceSteps + 1}) {
            CommandLine::Options options;
            options.levelFile = level;
            GameHarness harness(options);
            harness.game().liveInput = false;
            currentLevel = mainGame;
            StepDriver driver;
            driver.assists.ledgeGraceSteps = Assists::kMaxGraceSteps;
            int readingInAir = 0;  // readings of the keys since he last stood, 0 while he stands
            bool pressed = false;
            float before = 0.f;
            std::optional<bool> jumped;
            driver.keys = [&](Input& input) {
                const Pemble& hero = mainGame->player;
                readingInAir = hero.airborne ? readingInAir + 1 : 0;
                pressed = readingInAir == pressAt && !jumped;
                input.keys[KeyCode::Right] = true;
                input.keys[KeyCode::Up] = pressed;
                before = hero.velocity.y;
            };
            driver.watch = [&] {
                if (pressed) {
                    jumped = mainGame->player.velocity.y < 0.f && mainGame->player.velocity.y < before;
                }
            };
            harness.game().session()->stepHook = &driver;
            for (int frame = 0; frame < 60 * 20 && !jumped; ++frame) {
                const float dt = rate > 0.f ? rate : (frame % 5 == 4 ? 0.2f : 1.f / 60.f);
                harness.game().frame(dt, frame % 30 == 0);
            }
            harness.game().session()->stepHook = nullptr;
            gameState.assists = Assists();
            ASSERT_TRUE(jumped.has_value()) << "never walked off the ledge at frames of " << rate << " s";
            EXPECT_EQ(*jumped, pressAt <= Assists::kMaxGraceSteps)
                << "pressed at reading " << pressAt << ", frames of " << rate << " s";
        }
    }
}

// A level started again (the restart of a level read from a file) starts without the press kept in the air.
TEST(PembleGraceFrames, ARestartedLevelKeepsNoPressFromBefore) {
    level_fixture::keepGraphicsContext();
    OwnFolders folders;
    ScopedGlobals globals;
    const std::string level = (folders.temp.path / "ledge.level").string();
    std::ofstream(level) << ledgeLevel();
    Session session(nullptr, level);
    StepDriver driver;
    driver.assists.landingGraceSteps = Assists::kMaxGraceSteps;
    bool up = false;
    driver.keys = [&up](Input& input) { input.keys[KeyCode::Up] = up; };
    session.stepHook = &driver;
    session.input.padChoose = true;
    session.step();
    session.input.padChoose = false;
    for (int i = 0; i < kMaxSteps * 5 && currentLevel != mainGame; ++i) {
        session.step();
    }
    ASSERT_EQ(currentLevel, mainGame);
    for (int i = 0; i < 10; ++i) {
        session.step();
    }
    const Pemble& hero = mainGame->player;
    ASSERT_FALSE(hero.airborne);

    up = true;  // a jump, let go, and pressed again in the air: kept
    session.step();
    up = false;
    session.step();
    up = true;
    session.step();
    up = false;
    ASSERT_TRUE(hero.airborne);
    ASSERT_GT(hero.keptJumpLeft, 0);
    mainGame->restartLevel();

    bool jumped = false;
    for (int i = 0; i < kWatchSteps && !jumped; ++i) {
        const float before = hero.velocity.y;
        session.step();
        jumped = hero.velocity.y < 0.f && hero.velocity.y < before;
    }
    session.stepHook = nullptr;
    gameState.assists = Assists();
    EXPECT_FALSE(jumped);
    EXPECT_FALSE(hero.airborne);
}

}  // namespace
