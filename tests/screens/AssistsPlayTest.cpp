#include "screens/ScreenFixture.h"

#include "enemies/Glumpet.h"
#include "replay/Replay.h"
#include "screens/LevelSelect.h"
#include "screens/OptionsMenu.h"
#include "screens/PauseMenu.h"
#include "session/Session.h"
#include "support/ScopedDataHome.h"
#include "support/ScriptedEvents.h"
#include "support/TemporaryFolder.h"
#include "world/Progress.h"
#include "world/World.h"
#include "world/WorldRun.h"

#include <SFML/Window/Keyboard.hpp>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

using namespace screen_fixture;
using testing_support::GameHarness;
using K = sf::Keyboard;

namespace {

constexpr float kPitLeft = 600.f;  // the floor stops here and starts again at kPitRight
constexpr float kPitRight = 800.f;
constexpr float kHeroHeight = 50.f;
constexpr float kStandingY = kFloorTop - kHeroHeight;

void addFloor(float left, float width) {
    auto floor = std::make_unique<Block>();
    floor->setType(Block::Floor, Block::Empty);
    floor->setPosition(left, kFloorTop);
    floor->setSize({width, Block::kSize});
    floor->collisionBox = {0.f, 0.f, width, Block::kSize};
    floor->alive = true;
    gameItems->add(std::move(floor));
}

// The empty level with a pit in its floor, a little to the right of the hero's start.
void enterLevelWithAPit() {
    enterEmptyLevel();
    gameItems->items.clear();
    addFloor(0.f, kPitLeft);
    addFloor(kPitRight, kFloorWidth - kPitRight);
}

// A Glumpet on the floor a little to the right of the hero, walking towards him.
void addGlumpetAhead() {
    auto enemy = std::make_unique<Glumpet>();
    enemy->alive = true;
    enemy->setPosition(MainGame::kHeroStartX + 250.f, kFloorTop - enemy->getSize().y);
    enemyManager->enemies.push_back(std::move(enemy));
}

// What a life costs: the same play, with and without an assist, each alone.
struct AssistCase {
    const char* name;
    std::function<void(Assists&)> turnOn;
    std::function<void()> lay;  // the level and the hero
    bool walkRight;             // the hero runs right (into the pit), or stands still (for the enemy to come)
    int livesAtStart;
    // Where the game is once the play and any death's wait are over, as designed and with the assist; and the
    // lives with it.
    std::function<Level*()> designedScreen;
    std::function<Level*()> assistedScreen;
    int livesWithIt;
    friend void PrintTo(const AssistCase& c, std::ostream* os) { *os << c.name; }
};

Level* livesScreen() {
    return lives;
}
Level* gameOverScreen() {
    return gameOver;
}
Level* playing() {
    return mainGame;
}

std::vector<AssistCase> assistCases() {
    const auto invincible = [](Assists& a) { a.invincible = true; };
    const auto withAnEnemy = [] {
        enterEmptyLevel();
        addGlumpetAhead();
    };
    return {
        {"InvincibleThroughAPit", invincible, enterLevelWithAPit, true, 3, livesScreen, playing, 3},
        {"InvincibleAgainstAnEnemy", invincible, withAnEnemy, false, 3, livesScreen, playing, 3},
        {"EndlessLivesAtTheLastLife", [](Assists& a) { a.endlessLives = true; }, enterLevelWithAPit, true, 1,
         gameOverScreen, livesScreen, 1},
    };
}

class AssistAlone : public testing::TestWithParam<AssistCase> {};

// Runs `seconds` of play a quarter of a second at a time (drawing the first step of each), stopping once the
// game has left the level.
void playFor(GameHarness& harness, float seconds) {
    const int chunk = stepsIn(0.25f);
    for (int run = 0; run < stepsIn(seconds) && current() == mainGame; run += chunk) {
        harness.frames(chunk, kStep, chunk);
    }
}

// Each assist alone: the play that costs the designed game a life (or the game) costs none with it, and the rules
// read it from the game the settings were handed to.
TEST_P(AssistAlone, KeepsTheLifeTheDesignedGameLoses) {
    const AssistCase& c = GetParam();
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "with the assist" : "as designed");
        Settings settings;
        if (on) {
            c.turnOn(settings.assists);
        }
        GameHarness harness(CommandLine::Options(), settings);
        c.lay();
        Pemble& hero = mainGame->player;
        hero.lifeCount = c.livesAtStart;
        if (c.walkRight) {
            harness.hold(K::Right);
        }
        // Long enough for the fall or the enemy, and for a death's wait after it.
        playFor(harness, 7.f);
        harness.release(K::Right);
        playFor(harness, 2.f);
        EXPECT_EQ(gameState.assists, settings.assists);
        if (!on) {
            EXPECT_EQ(current(), c.designedScreen());
            continue;
        }
        EXPECT_EQ(current(), c.assistedScreen());
        EXPECT_EQ(hero.lifeCount, c.livesWithIt);
        if (current() == mainGame) {
            EXPECT_TRUE(hero.alive);
        }
        if (std::string(c.name) == "InvincibleThroughAPit") {
            // Put back on the ground he last stood on, at the pit's edge, and standing there once let go.
            EXPECT_FLOAT_EQ(hero.getPosition().y, kStandingY);
            EXPECT_FALSE(hero.airborne);
            EXPECT_LE(hero.getPosition().x, kPitLeft);
            EXPECT_GT(hero.getPosition().x, kPitLeft - 3.f * Block::kSize);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Assists, AssistAlone, testing::ValuesIn(assistCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The lives never running out: a game of many deaths at one life never ends, the count stays at one, and a life
// gained on the way is still a life.
TEST(Assists, TheLivesNeverRunOut) {
    Settings settings;
    settings.assists.endlessLives = true;
    GameHarness harness(CommandLine::Options(), settings);
    Pemble& hero = mainGame->player;
    for (int death = 0; death < 4; ++death) {
        SCOPED_TRACE("death " + std::to_string(death + 1));
        enterEmptyLevel();
        hero.lifeCount = death == 3 ? 2 : 1;
        hero.die();
        playFor(harness, 6.f);
        EXPECT_EQ(current(), lives);
        EXPECT_EQ(hero.lifeCount, 1);
    }
}

// The clock still runs out with every assist on: a time-up is neither an enemy nor a pit.
TEST(Assists, TheClockStillRunsOutWhenInvincible) {
    Settings settings;
    settings.assists.invincible = true;
    GameHarness harness(CommandLine::Options(), settings);
    enterEmptyLevel();
    harness.frames(2, kStep);
    levelTime = 0.5f;
    harness.frames(2, kStep);
    EXPECT_FALSE(mainGame->player.alive);
}

// The steps of a game until the pause menu's focus reaches `item`, from "resume".
void focusPauseItem(GameHarness& harness, PauseMenu::Item item) {
    const int place = mainGame->pauseMenu.placeOf(item);
    ASSERT_NE(place, -1);
    for (int i = 0; i < place; ++i) {
        harness.game().handleEvent(scripted_events::keyEvent(true, K::Down));
        harness.frames(1, kStep);
        harness.game().handleEvent(scripted_events::keyEvent(false, K::Down));
        harness.frames(1, kStep);
    }
    ASSERT_EQ(mainGame->pauseMenu.focus.focus, place);
}

void tap(GameHarness& harness, int key) {
    for (const sf::Event& event : scripted_events::tap(key)) {
        harness.game().handleEvent(event);
        harness.frames(1, kStep);
    }
}

// The pause menu's "assists" opens the assists page, a change there rules from the next step of play, and its Back
// returns to the paused game.
TEST(Assists, ChangedWhilePausedTheyRuleAtOnce) {
    GameHarness harness;
    enterEmptyLevel();
    harness.frames(stepsIn(0.5f), kStep, stepsIn(0.5f));
    tap(harness, K::Escape);
    ASSERT_TRUE(mainGame->paused);
    focusPauseItem(harness, PauseMenu::Assists);
    tap(harness, K::Enter);
    ASSERT_EQ(current(), optionsMenu);
    EXPECT_EQ(optionsMenu->page, OptionsMenu::Page::Assists);
    tap(harness, K::Enter);  // invincible on
    tap(harness, K::Down);
    tap(harness, K::Right);  // lives never run out on
    tap(harness, K::Down);
    tap(harness, K::Right);  // the first grace
    EXPECT_EQ(optionsMenu->assistValue(OptionsMenu::JumpGraceRow), "8 STEPS");
    const Assists chosen = harness.game().session()->settings.assists;
    EXPECT_TRUE(chosen.invincible);
    EXPECT_TRUE(chosen.endlessLives);
    EXPECT_EQ(chosen.ledgeGraceSteps, OptionsMenu::kGraceChoices[1]);
    EXPECT_EQ(chosen.landingGraceSteps, OptionsMenu::kGraceChoices[1]);
    EXPECT_EQ(gameState.assists, chosen) << "the game's rules still read the old assists";
    tap(harness, K::Escape);
    EXPECT_EQ(current(), mainGame);
    EXPECT_TRUE(mainGame->paused);
}

// The options' own "assists" beside "back" opens the same page, whose Back returns to the options.
TEST(Assists, TheOptionsReachThePageAndComeBack) {
    GameHarness harness;
    optionsMenu->enter();
    currentLevel = optionsMenu;
    optionsMenu->focus.focus = OptionsMenu::kAssistsPlace;
    tap(harness, K::Enter);
    ASSERT_EQ(optionsMenu->page, OptionsMenu::Page::Assists);
    EXPECT_EQ(optionsMenu->assistValue(OptionsMenu::JumpGraceRow), "AS DESIGNED");
    for (int choice = 1; choice <= 4; ++choice) {
        optionsMenu->assistFocus.focus = OptionsMenu::JumpGraceRow;
        tap(harness, K::Enter);
        const int steps = OptionsMenu::kGraceChoices[choice % 4];
        EXPECT_EQ(harness.game().session()->settings.assists.ledgeGraceSteps, steps) << "choice " << choice;
    }
    tap(harness, K::Escape);
    EXPECT_EQ(current(), optionsMenu);
    EXPECT_EQ(optionsMenu->page, OptionsMenu::Page::Options);
    EXPECT_EQ(optionsMenu->focus.focus, OptionsMenu::kAssistsPlace);
    tap(harness, K::Escape);
    EXPECT_EQ(current(), mainMenu);
}

// Pauses, says whether the pause menu offers the skip, and unpauses.
bool skipOfferedAtAPause(GameHarness& harness) {
    tap(harness, K::Escape);
    EXPECT_TRUE(mainGame->paused);
    const bool offered = mainGame->pauseMenu.placeOf(PauseMenu::Skip) != -1;
    EXPECT_EQ(offered, mainGame->pauseMenu.skipShown);
    tap(harness, K::Escape);
    EXPECT_FALSE(mainGame->paused);
    return offered;
}

// A loss in the level: the hero dies, the death's wait runs out, and the level starts again from the lives screen.
void loseALife(GameHarness& harness) {
    mainGame->player.die();
    playFor(harness, 6.f);
    ASSERT_EQ(current(), lives);
    currentLevel = mainGame;
    harness.frames(2, kStep);
}

// "Skip this level" comes to the pause menu at the third loss in the level, not the second; a new level starts the
// count again. Chosen, it goes where finishing goes without counting the level finished.
TEST(Assists, SkipIsOfferedFromTheThirdLossInTheLevel) {
    GameHarness harness;
    enterEmptyLevel();
    harness.frames(2, kStep);
    mainGame->player.lifeCount = 9;
    for (int loss = 0; loss < MainGame::kLossesBeforeSkip; ++loss) {
        SCOPED_TRACE("after " + std::to_string(loss) + " losses");
        EXPECT_FALSE(skipOfferedAtAPause(harness));
        loseALife(harness);
    }
    EXPECT_TRUE(skipOfferedAtAPause(harness));
    EXPECT_EQ(mainGame->lossesHere, MainGame::kLossesBeforeSkip);

    // Another level: nothing of the last one's losses is left.
    mainGame->playLevel(PELLIMOR_SOURCE_DIR "/tests/playthrough/levels/pole-near-start.level");
    EXPECT_FALSE(skipOfferedAtAPause(harness));
    for (int loss = 0; loss < MainGame::kLossesBeforeSkip; ++loss) {
        loseALife(harness);
    }

    // The skip: the one level alone goes to the victory, as finishing does, and is not finished.
    const std::string hash = Replay::hashFile(mainGame->levelFile);
    tap(harness, K::Escape);
    ASSERT_TRUE(mainGame->pauseMenu.skipShown);
    mainGame->pauseMenu.focus.focus = mainGame->pauseMenu.placeOf(PauseMenu::Skip);
    tap(harness, K::Enter);
    EXPECT_EQ(current(), youWin);
    EXPECT_FALSE(harness.game().session()->progress->finished(hash));
}

// A level finished with an assist on at some step of it counts as finished and is marked so; as designed, it is not.
TEST(Assists, ALevelFinishedWithAnAssistIsMarkedSo) {
    const std::string file = PELLIMOR_SOURCE_DIR "/tests/playthrough/levels/pole-near-start.level";
    const std::string hash = Replay::hashFile(file);
    // A data folder of the test's own, whose progress goes on from the assisted finish to the designed one.
    testing_support::TemporaryFolder data;
    const testing_support::ScopedDataHome home(data.path);
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "with an assist" : "as designed");
        Settings settings;
        settings.assists.invincible = on;
        GameHarness harness(CommandLine::Options(), settings);
        Progress& progress = *harness.game().session()->progress;
        World world;
        world.levels = {{file, "P1", ""}};
        WorldRun run(world, &progress);
        run.startFromSelect(0);
        mainGame->startFromSelect(run);
        const int chunk = stepsIn(0.25f);
        for (int wait = 0; wait < stepsIn(10.f) && current() != mainGame; wait += chunk) {
            harness.frames(chunk, kStep, chunk);
        }
        ASSERT_EQ(current(), mainGame);
        harness.hold(K::Right);
        for (int run = 0; run < stepsIn(40.f) && current() != levelSelect; run += chunk) {
            harness.frames(chunk, kStep, chunk);
        }
        ASSERT_EQ(current(), levelSelect);
        EXPECT_TRUE(progress.finished(hash));
        EXPECT_EQ(progress.finishedWithAssists(hash), on);
        harness.release(K::Right);
    }
}

}  // namespace
