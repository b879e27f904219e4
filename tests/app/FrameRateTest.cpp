// The same game at every frame rate: stalls, slow displays and pauses through the shared frame step, on the shipped
// level and on a plain floor.

#include "screens/ScreenFixture.h"

#include "app/FramePacing.h"
#include "audio/AudioManager.h"
#include "items/Pole.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace screen_fixture;
using testing_support::GameHarness;
using testing_support::musicLooping;
using testing_support::musicPlaying;

namespace {

constexpr float kFrame60 = 1.f / 60.f;
// y grows downwards, so a hero sunk into the ground has a larger y than this and one in the air a
// smaller one.
constexpr float kGroundY = 600.f;
constexpr int kDrawEvery = 6;  // the long runs draw ten times a second; drawing only reads the game  // the small hero
                               // standing on the shipped level's ground near the start

void stepAt(GameHarness& harness, float frameTime, float seconds) {
    // Rounded rather than cut off: 1.5 s at 144 frames a second should be 216 frames, and a
    // quotient a hair below that would otherwise lose one.
    harness.frames(static_cast<int>(std::lround(seconds / frameTime)), frameTime);
}

void pressEscape(GameHarness& harness) {
    // One frame must run between pressing and releasing, or the key would be up again before the
    // game looked at it. That frame belongs to the game's time: UnpauseTest counts it in its 21.
    harness.hold(KeyCode::Escape);
    harness.frames(1, kFrame60);
    harness.release(KeyCode::Escape);
}

// --- A single long frame on the shipped level -------------------------------------------------------------------

struct Hitch {
    const char* name;
    // The length in seconds of the one long frame; the frames around it last a sixtieth of a
    // second.
    float frameTime;
    bool walking;
    friend void PrintTo(const Hitch& c, std::ostream* os) { *os << c.name; }
};

class HitchTest : public testing::TestWithParam<Hitch> {};

TEST_P(HitchTest, TheHeroStaysOnTheGroundAliveAndMovesNoFurtherThanHisSpeedAllows) {
    const Hitch& c = GetParam();
    GameHarness harness;
    currentLevel = mainGame;
    Pemble& hero = mainGame->player;
    if (c.walking) {
        harness.hold(KeyCode::Right);
    }
    // A third of a second of ordinary frames, so a walking hero is already under way when the long
    // frame comes.
    harness.frames(20, kFrame60);
    ASSERT_TRUE(hero.alive);
    const float before = hero.getPosition().x;

    harness.frames(1, c.frameTime);
    harness.frames(10, kFrame60);  // and the world goes on normally afterwards

    EXPECT_TRUE(hero.alive);
    EXPECT_EQ(currentLevel, mainGame);
    EXPECT_FALSE(hero.airborne);
    EXPECT_NEAR(hero.getPosition().y, kGroundY, 0.5f);
    // A frame longer than Game::kMaxFrameTime may count for no more than that limit, so the 1 s
    // stall gets no larger allowance than a stall of exactly the limit. The ten ordinary frames
    // add about 0.167 s.
    const float gameTime = std::min(c.frameTime, Game::kMaxFrameTime) + 10 * kFrame60;
    // A walking hero gets one unit of slack beyond his speed times the time; a standing one may
    // shift by half a unit at most.
    const float furthest = c.walking ? Pemble::kWalkSpeed * gameTime + 1.f : 0.5f;
    // The lower bound catches a hero pushed backwards, which the upper bound alone would let
    // through.
    EXPECT_GE(hero.getPosition().x, before - 0.5f);
    EXPECT_LE(hero.getPosition().x - before, furthest);
}

INSTANTIATE_TEST_SUITE_P(Frames, HitchTest,
                         testing::Values(Hitch{"Standing50ms", 0.05f, false}, Hitch{"Standing100ms", 0.1f, false},
                                         Hitch{"Standing200ms", 0.2f, false}, Hitch{"Standing400ms", 0.4f, false},
                                         Hitch{"Standing1s", 1.f, false}, Hitch{"Walking50ms", 0.05f, true},
                                         Hitch{"Walking100ms", 0.1f, true}, Hitch{"Walking200ms", 0.2f, true},
                                         Hitch{"Walking400ms", 0.4f, true}, Hitch{"Walking1s", 1.f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Drops from rest onto flat ground -------------------------------------------------------------------------------

struct Drop {
    // A std::string that owns its text, since drops() puts the names together at run time.
    std::string name;
    float height;
    bool big;
    float framesPerSecond;
    friend void PrintTo(const Drop& c, std::ostream* os) { *os << c.name; }
};

class DropTest : public testing::TestWithParam<Drop> {};

TEST_P(DropTest, TheHeroLandsWhereHeFell) {
    const Drop& c = GetParam();
    GameHarness harness;
    enterEmptyLevel();
    Pemble& hero = mainGame->player;
    if (c.big) {
        // Has to come before standingY is worked out, because that depends on the hero's present
        // height.
        hero.powerUp();
    }
    harness.frames(1, kStep);  // settle on the floor
    const float standingY = kFloorTop - hero.getSize().y;
    ASSERT_NEAR(hero.getPosition().y, standingY, 0.5f);

    const float x = 300.f;
    // Less y is higher up, so the height is subtracted. Velocity and the airborne flag are set by
    // hand to make this a fall from rest, not a continuation of standing.
    hero.setPosition(x, standingY - c.height);
    hero.velocity = {0.f, 0.f};
    hero.airborne = true;
    const float frameTime = 1.f / c.framesPerSecond;
    // Gives 45, 90 or 216 frames at 30, 60 or 144 a second, the same game time for each and twice
    // what the highest drop needs.
    stepAt(harness, frameTime, 1.5f);  // the highest drop takes 0.75 s

    EXPECT_TRUE(hero.alive);
    EXPECT_FALSE(hero.airborne);
    // No key is held, so x must come out unchanged: resolving the landing may not push him
    // sideways.
    EXPECT_FLOAT_EQ(hero.getPosition().x, x);
    EXPECT_NEAR(hero.getPosition().y, standingY, 0.5f);
}

std::vector<Drop> drops() {
    // Two sizes, three heights and three frame rates make 18 cases, with names such as
    // "Big450At144" that keep to the letters and digits googletest accepts.
    std::vector<Drop> all;
    for (bool big : {false, true}) {
        for (int height : {300, 450, 600}) {
            for (int fps : {30, 60, 144}) {
                const std::string name =
                    std::string(big ? "Big" : "Small") + std::to_string(height) + "At" + std::to_string(fps);
                all.push_back(Drop{name, static_cast<float>(height), big, static_cast<float>(fps)});
            }
        }
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Heights, DropTest, testing::ValuesIn(drops()),
                         [](const auto& info) { return info.param.name; });

std::string screenName(const Level* screen) {
    // Screens are told apart by pointer. Any third one reads as "other", so a run that ends on the
    // wrong screen shows up plainly in the compared lists.
    return screen == mainGame ? "main game" : screen == youWin ? "you win" : "other";
}

// --- A pause keeps the game as it found it ---------------------------------------------------------------------------

// The level end of the shipped level from a jump at the pole to the you-win screen; optionally paused for half a
// second when `pauseWhen` first holds, with Up and Right held through the pause and after it.
struct LevelEndRun {
    int bonus = 0;  // points from the pole to the you-win screen
    std::vector<std::string> screens;
    bool themeAfterPause = false;
    bool tuneBeforePause = false;
    bool tuneAfterPause = false;
    bool jumpedAfterPause = false;
};

LevelEndRun finishAtThePole(const std::function<bool(const Pemble&)>& pauseWhen) {
    // Puts the hero in the air just left of the pole with Right held, then runs single frames
    // until the screen changes. Stepping frame by frame lets `pauseWhen` be asked before each one,
    // so the pause falls in the chosen phase.
    GameHarness harness;
    currentLevel = mainGame;
    Pemble& hero = mainGame->player;
    const GameItems* pole = nullptr;
    for (const auto& item : gameItems->items) {
        if (item->typeCode == TypeCode::Pole) {
            pole = item.get();
        }
    }
    // This function returns a value, so the fatal ASSERT macros cannot be used in it; the failure
    // is recorded and an empty run returned before the pointer is used.
    EXPECT_NE(pole, nullptr);
    if (pole == nullptr) {
        return {};
    }
    harness.frames(1, kFrame60);
    hero.setPosition(pole->getPosition().x - 60.f, 300.f);
    hero.velocity = {0.f, 0.f};
    harness.hold(KeyCode::Right);

    LevelEndRun run;
    const int start = hero.score;
    bool paused = false;
    int lastScore = start;
    // At most 2400 frames, 40 seconds of game time, so a level end that never finishes fails the
    // comparison instead of hanging the test.
    for (int frame = 0; frame < 60 * 40 && currentLevel == mainGame; ++frame) {
        // The flag allows one pause per run. Testing `pauseWhen` itself matters for the plain run,
        // which passes {}: calling an empty std::function throws.
        if (!paused && pauseWhen && pauseWhen(hero)) {
            paused = true;
            // Read before Escape goes down, since it is the state the music has to return to.
            run.tuneBeforePause = musicPlaying();
            // Up goes down before the pause and is never released, so it is still held when the
            // game resumes; a resume that took it for a new press would give a jump.
            harness.hold(KeyCode::Up);
            pressEscape(harness);
            EXPECT_TRUE(mainGame->paused);
            harness.frames(30, kFrame60, kDrawEvery);
            pressEscape(harness);
            EXPECT_FALSE(mainGame->paused);
            const float yAfter = hero.getPosition().y;
            harness.frames(5, kFrame60);
            // The looping flag tells the two pieces of music apart: looping music here means the
            // level theme has come back in place of the tune.
            run.themeAfterPause = musicPlaying() && musicLooping();
            run.tuneAfterPause = musicPlaying();
            // Upwards is negative: either a rising velocity or a position more than half a unit
            // above the one at the resume counts as a jump.
            run.jumpedAfterPause = hero.velocity.y < 0.f || hero.getPosition().y < yAfter - 0.5f;
        }
        // Taken before the frame runs, so the last value kept is from just before the frame that
        // leaves the main game, and a score changed along with the screen does not enter the
        // bonus.
        lastScore = hero.score;
        harness.game().frame(kFrame60, frame % kDrawEvery == 0);
        const std::string name = screenName(currentLevel);
        // A name is added only when it differs from the last one, so the list holds the changes of
        // screen and not one entry per frame.
        if (run.screens.empty() || run.screens.back() != name) {
            run.screens.push_back(name);
        }
    }
    run.bonus = lastScore - start;
    return run;
}

bool onThePole(const Pemble& hero) {
    // The first of four phases of the level end: time is stopped, but levelEnd is not set yet.
    // Checking `alive` keeps a death from being taken for the pole.
    return timeStopped && !hero.levelEnd && hero.alive;
}

bool walkingToTheCastle(const Pemble& hero) {
    // From here on levelEnd is set, and the alpha of the fill colour splits the phases: not 0
    // while the hero can still be seen, 0 once he is hidden.
    return hero.levelEnd && hero.getFillColor().a != 0;
}

bool countingDown(const Pemble& hero) {
    // The bounds on levelTime put the pause well inside the countdown, away from its beginning and
    // its end.
    return hero.levelEnd && hero.getFillColor().a == 0 && levelTime < 300.f && levelTime > 100.f;
}

bool finalWait(const Pemble& hero) {
    return hero.levelEnd && hero.getFillColor().a == 0 && levelTime < 1.f && timer > 1.f;
}

TEST(PauseAtTheLevelEnd, TheBonusAndTheScreensAreTheSameWithAndWithoutAPause) {
    const LevelEndRun plain = finishAtThePole({});
    // Makes sure the reference run really collected the bonus; two runs that both earned nothing
    // would otherwise agree and prove nothing.
    ASSERT_GT(plain.bonus, 5000);
    ASSERT_EQ(plain.screens, (std::vector<std::string>{"main game", "you win"}));

    const struct {
        const char* name;
        std::function<bool(const Pemble&)> when;
    } cases[] = {{"on the pole", onThePole},
                 {"walking to the castle", walkingToTheCastle},
                 {"counting down", countingDown},
                 {"in the final wait", finalWait}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelEndRun paused = finishAtThePole(c.when);
        EXPECT_EQ(paused.bonus, plain.bonus);
        EXPECT_EQ(paused.screens, plain.screens);
        EXPECT_FALSE(paused.themeAfterPause) << "the level theme started again";
        // Compared with the state before the pause rather than with true, because the tune may
        // already have ended by the later phases.
        EXPECT_EQ(paused.tuneAfterPause, paused.tuneBeforePause) << "the level-complete tune did not play on";
        EXPECT_FALSE(paused.jumpedAfterPause) << "Up gave the hero a jump";
    }
}

// --- Unpausing with a key held ---------------------------------------------------------------------------------------

struct HeldKey {
    const char* name;
    int key;
    bool inTheAir;
    friend void PrintTo(const HeldKey& c, std::ostream* os) { *os << c.name; }
};

class UnpauseTest : public testing::TestWithParam<HeldKey> {};

TEST_P(UnpauseTest, TheHeroGoesOnFromWhereHeWas) {
    const HeldKey& c = GetParam();
    GameHarness harness;
    currentLevel = mainGame;
    Pemble& hero = mainGame->player;
    harness.frames(10, kFrame60);
    if (c.inTheAir) {
        // 150 above the standing height, with two frames for the fall to begin before the game is
        // paused.
        hero.setPosition(hero.getPosition().x, 450.f);
        hero.airborne = true;
        harness.frames(2, kFrame60);
    }
    pressEscape(harness);
    ASSERT_TRUE(mainGame->paused);
    // Pressed while the game is paused, so the game first meets the held key when it goes on.
    harness.hold(c.key);
    harness.frames(10, kFrame60);
    const sf::Vector2f before = hero.getPosition();
    pressEscape(harness);
    ASSERT_FALSE(mainGame->paused);
    harness.frames(20, kFrame60);

    EXPECT_TRUE(hero.alive);
    EXPECT_EQ(currentLevel, mainGame);
    // The 20 frames above and the one inside pressEscape() that ends the pause, 0.35 s together.
    const float elapsed = 21 * kFrame60;
    // The absolute value serves both Left and Right, and the same bound also holds for Up and
    // Down, which should not carry him further.
    EXPECT_LE(std::abs(hero.getPosition().x - before.x), Pemble::kWalkSpeed * elapsed + 1.f);
    // Only the lower side is bounded: after Up, or in the cases that start in the air, he may
    // rightly be above the ground.
    EXPECT_LE(hero.getPosition().y, kGroundY + 0.5f) << "sunk into the ground";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, UnpauseTest,
    testing::Values(HeldKey{"LeftOnTheGround", KeyCode::Left, false},
                    HeldKey{"RightOnTheGround", KeyCode::Right, false}, HeldKey{"UpOnTheGround", KeyCode::Up, false},
                    HeldKey{"DownOnTheGround", KeyCode::Down, false}, HeldKey{"LeftInTheAir", KeyCode::Left, true},
                    HeldKey{"RightInTheAir", KeyCode::Right, true}, HeldKey{"UpInTheAir", KeyCode::Up, true},
                    HeldKey{"DownInTheAir", KeyCode::Down, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Smooth motion: frames between steps --------------------------------------------------------------------------

// The hero's drawn x at each of `count` frames of a display at `hertz`, running right at full speed on a long floor.
std::vector<float> drawnRun(float hertz, bool smooth, int count) {
    Settings settings;
    settings.smoothMotion = smooth;
    GameHarness harness(CommandLine::Options(), settings);
    enterEmptyLevel();
    const Pemble& hero = mainGame->player;
    harness.hold(KeyCode::Right);
    const float frameTime = 1.f / hertz;
    stepAt(harness, frameTime, 0.5f);
    const float startX = hero.getPosition().x;
    const std::uint64_t startStep = harness.game().session()->stepsRun;
    std::vector<float> drawn;
    for (int frame = 0; frame < count; ++frame) {
        harness.frames(1, frameTime);
        drawn.push_back(mainGame->heroDrawnAt.x);
        // Drawn where he was during the last step: never ahead of the rules, never more than a step behind.
        EXPECT_LE(mainGame->heroDrawnAt.x, hero.getPosition().x);
        EXPECT_GE(mainGame->heroDrawnAt.x, hero.getPosition().x - Pemble::kWalkSpeed * kStep - 0.01f);
    }
    // At full speed all along: the walk's speed at every step.
    const auto steps = static_cast<float>(harness.game().session()->stepsRun - startStep);
    EXPECT_NEAR(hero.getPosition().x - startX, Pemble::kWalkSpeed * kStep * steps, 0.05f);
    return drawn;
}

// How unevenly the hero is drawn further from frame to frame: the longest move over the shortest, less one.
float unevenness(const std::vector<float>& drawn) {
    float shortest = std::numeric_limits<float>::max();
    float longest = 0.f;
    // Starts at the second position, since a move needs the one before it. Moves of 3 and 4 steps
    // give 4/3 - 1, about 0.33; moves of 1 and 2 steps give 1; perfectly even ones give 0.
    for (std::size_t frame = 1; frame < drawn.size(); ++frame) {
        const float moved = drawn[frame] - drawn[frame - 1];
        shortest = std::min(shortest, moved);
        longest = std::max(longest, moved);
    }
    // A frame in which the hero did not move, or went back, counts as the worst unevenness and
    // also avoids dividing by zero.
    return shortest > 0.f ? longest / shortest - 1.f : std::numeric_limits<float>::max();
}

struct Refresh {
    const char* name;
    float hertz;
    float unevennessWithout;  // at least this without smooth motion: frames of 3 and 4 steps, or 1 and 2
    friend void PrintTo(const Refresh& c, std::ostream* os) { *os << c.name; }
};

class SmoothMotionTest : public testing::TestWithParam<Refresh> {};

TEST_P(SmoothMotionTest, TheRunningHeroIsDrawnEvenlyFurtherAtEveryFrame) {
    const Refresh& c = GetParam();
    const int aSecond = static_cast<int>(c.hertz);
    // With smooth motion the longest move may be at most a tenth longer than the shortest. The
    // same run without it must exceed the display's own figure, which shows that the rate is one
    // where the setting makes a difference.
    EXPECT_LE(unevenness(drawnRun(c.hertz, true, aSecond)), 0.1f);
    EXPECT_GE(unevenness(drawnRun(c.hertz, false, aSecond)), c.unevennessWithout) << "the display's rate judders";
}

// The figures sit just under the computed ones: 0.3 for the 0.33 of 3 and 4 steps, 0.9 for the 1
// of 1 and 2 steps.
INSTANTIATE_TEST_SUITE_P(Displays, SmoothMotionTest,
                         testing::Values(Refresh{"At75Hz", 75.f, 0.3f}, Refresh{"At144Hz", 144.f, 0.9f},
                                         Refresh{"At165Hz", 165.f, 0.9f}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Smooth motion under each frame pacing: the frame times a real clock measures ------------------------------------

struct PacedDisplay {
    const char* name;
    float hertz;
    Settings::FramePacing mode;
    friend void PrintTo(const PacedDisplay& c, std::ostream* os) { *os << c.name; }
};

// The frame times of `count` frames as the game's clock would measure them. Under vertical sync each frame comes at
// the display's refresh, and the measurement is late or early by a little: each time stamp is off by up to
// kSyncJitter, so an interval is the period give or take twice that, and the intervals add up to the period's
// multiple. Under the frame limit each frame waits until the limit's period has passed and the sleep overshoots by
// up to kOversleep, always late. One frame, `stallAt`, is a stall of kStall (a dragged window, a busy machine).
constexpr float kSyncJitter = 0.0003f;  // seconds
constexpr float kOversleep = 0.0015f;   // seconds
constexpr float kStall = 0.4f;          // seconds: longer than a frame may count

std::vector<float> pacedFrameTimes(const PacedDisplay& c, int count, int stallAt) {
    std::minstd_rand random(static_cast<unsigned>(c.hertz));
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    const FramePacing::Plan plan = FramePacing::plan(c.mode, c.hertz);
    std::vector<float> times;
    float lastError = 0.f;
    for (int frame = 0; frame < count; ++frame) {
        if (frame == stallAt) {
            times.push_back(kStall);
        } else if (plan.verticalSync) {
            const float error = (2.f * unit(random) - 1.f) * kSyncJitter;
            times.push_back(1.f / c.hertz + error - lastError);
            lastError = error;
        } else {
            times.push_back(1.f / static_cast<float>(plan.frameLimit) + unit(random) * kOversleep);
        }
    }
    return times;
}

class PacedSmoothMotionTest : public testing::TestWithParam<PacedDisplay> {};

// The hero runs right at full speed through a second of frames with a stall in the middle: the steps run are the
// measured time's whole steps (a stall counting as kMaxFrameTime), and every frame draws him where he was one step
// before that time, so the drawn position moves on exactly as the measured time does, however uneven the frames.
TEST_P(PacedSmoothMotionTest, TheStepsAreTheMeasuredTimesAndTheHeroIsDrawnWhereThatTimePutsHim) {
    const PacedDisplay& c = GetParam();
    GameHarness harness;
    ASSERT_TRUE(harness.game().session()->settings.smoothMotion);
    enterEmptyLevel();
    const Pemble& hero = mainGame->player;
    harness.hold(KeyCode::Right);
    stepAt(harness, 1.f / c.hertz, 0.5f);  // up to full speed

    const int count = static_cast<int>(c.hertz);
    const std::vector<float> times = pacedFrameTimes(c, count, count / 2);
    const std::uint64_t startStep = harness.game().session()->stepsRun;
    harness.frames(1, times[0]);
    const float firstDrawn = mainGame->heroDrawnAt.x;
    double gameTime = 0.0;  // since the first frame
    for (int frame = 1; frame < count; ++frame) {
        harness.frames(1, times[frame]);
        gameTime += std::min(times[frame], Game::kMaxFrameTime);
        const float expected = firstDrawn + Pemble::kWalkSpeed * static_cast<float>(gameTime);
        ASSERT_NEAR(mainGame->heroDrawnAt.x, expected, 0.05f) << "frame " << frame << " of " << times[frame] << " s";
    }
    gameTime += std::min(times[0], Game::kMaxFrameTime);
    const double steps = static_cast<double>(harness.game().session()->stepsRun - startStep);
    EXPECT_NEAR(steps, gameTime / Game::kStepSeconds, 1.0);
    EXPECT_LE(mainGame->heroDrawnAt.x, hero.getPosition().x);
    EXPECT_GE(mainGame->heroDrawnAt.x, hero.getPosition().x - Pemble::kWalkSpeed * kStep - 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Displays, PacedSmoothMotionTest,
                         testing::Values(PacedDisplay{"SyncAt75Hz", 75.f, Settings::FramePacing::VerticalSync},
                                         PacedDisplay{"SyncAt144Hz", 144.f, Settings::FramePacing::VerticalSync},
                                         PacedDisplay{"SyncAt165Hz", 165.f, Settings::FramePacing::VerticalSync},
                                         PacedDisplay{"LimitAt75Hz", 75.f, Settings::FramePacing::FrameLimit},
                                         PacedDisplay{"LimitAt144Hz", 144.f, Settings::FramePacing::FrameLimit},
                                         PacedDisplay{"LimitAt165Hz", 165.f, Settings::FramePacing::FrameLimit}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SmoothMotion, APictureOfAStepShowsTheStepAsItEnded) {
    GameHarness harness;
    enterEmptyLevel();
    const Pemble& hero = mainGame->player;
    harness.hold(KeyCode::Right);
    bool drawnBetween = false;
    for (int frame = 0; frame < 144; ++frame) {
        harness.frames(1, 1.f / 144.f);
        // Notes whether any of the 144 frames was drawn away from the hero's real position.
        // Without one such frame, the equality after picture() would hold anyway and show nothing.
        drawnBetween = drawnBetween || mainGame->heroDrawnAt != hero.getPosition();
    }
    ASSERT_TRUE(drawnBetween);
    harness.game().picture();
    EXPECT_EQ(mainGame->heroDrawnAt, hero.getPosition());
}

// A hero put somewhere new is drawn there at once: no frame shows him on his way from where he was.
struct Teleport {
    // Within this struct the name Game means this enum and hides the class; the lambdas in the
    // table lie outside it, so Game::kStep there is the class's.
    enum Game { Level, TimeAttack, CustomLevel };
    const char* name;
    Game game;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*jump)(GameHarness& harness);
    friend void PrintTo(const Teleport& c, std::ostream* os) { *os << c.name; }
};

class TeleportTest : public testing::TestWithParam<Teleport> {};

TEST_P(TeleportTest, TheFirstFrameAfterItDrawsTheHeroAtTheStart) {
    const Teleport& c = GetParam();
    CommandLine::Options options;
    if (c.game == Teleport::CustomLevel) {
        options.levelFile = std::filesystem::absolute(MainGame::kLevelFile).string();  // a level F5 reads again
    }
    GameHarness harness(options);
    if (c.game == Teleport::TimeAttack) {
        // Time attack is started through its own method, while the other two cases simply make the
        // main game the current screen.
        mainGame->startTimeAttack();
    } else {
        currentLevel = mainGame;
    }
    const float frameTime = 1.f / 144.f;
    harness.hold(KeyCode::Right);
    stepAt(harness, frameTime, 1.f);
    // He must be well away from the start first, or finding him there afterwards would say nothing
    // about the jump.
    ASSERT_GT(mainGame->player.getPosition().x, MainGame::kHeroStartX + 150.f);
    // Right has to be up before the jump, or the frame that follows could already walk him off the
    // start, which is compared exactly.
    harness.release(KeyCode::Right);
    c.jump(harness);
    harness.frames(1, frameTime);
    ASSERT_EQ(currentLevel, mainGame);
    // Both are checked: where the rules put him, and where he was drawn. A drawing still blended
    // with the old place would fail only the second.
    EXPECT_EQ(mainGame->player.getPosition(), sf::Vector2f(MainGame::kHeroStartX, MainGame::kHeroStartY));
    EXPECT_EQ(mainGame->heroDrawnAt, sf::Vector2f(MainGame::kHeroStartX, MainGame::kHeroStartY));
}

// The first three jumps only press a key or kill the hero, and the single frame in the test must
// carry out the restart. "ANewLife" runs its own frames, because a normal death passes through
// another screen before play begins again.
INSTANTIATE_TEST_SUITE_P(
    Jumps, TeleportTest,
    testing::Values(
        Teleport{"TimeAttackRestart", Teleport::TimeAttack, [](GameHarness& harness) { harness.hold(KeyCode::F5); }},
        Teleport{"TimeAttackDeath", Teleport::TimeAttack, [](GameHarness&) { mainGame->player.die(); }},
        Teleport{"CustomLevelRestart", Teleport::CustomLevel, [](GameHarness& harness) { harness.hold(KeyCode::F5); }},
        Teleport{"ANewLife", Teleport::Level,
                 [](GameHarness& harness) {
                     mainGame->player.die();
                     // The death wait, then the lives screen; the next frame is the new life's first.
                     for (int frame = 0; frame < 20 * 144 && currentLevel == mainGame; ++frame) {
                         harness.frames(1, 1.f / 144.f);
                     }
                     // Runs undrawn frames of one step each until the main game is current again,
                     // and stops there without running a frame of the new life. The frame limit
                     // ends the wait if that never happens, and the test's check of currentLevel
                     // then fails.
                     for (int frame = 0; frame < 20 * 144 && currentLevel != mainGame; ++frame) {
                         harness.game().frame(Game::kStep, false);
                     }
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
