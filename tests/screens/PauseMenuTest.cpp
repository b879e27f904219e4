#include "screens/PauseMenu.h"
#include "screens/ScreenFixture.h"
#include "support/ScriptedEvents.h"

#include "app/Gamepad.h"
#include "screens/OptionsMenu.h"

#include <SFML/Window/Keyboard.hpp>

#include <ostream>
#include <string>
#include <vector>

using namespace screen_fixture;
using testing_support::GameHarness;
using namespace scripted_events;
using K = sf::Keyboard;

namespace {

// A click on the middle of a choice of the pause menu.
std::vector<sf::Event> click(int item) {
    // The table of cases is filled before a test has built its harness, so the box comes from a
    // menu made just for this. It is copied out before that temporary menu is destroyed.
    const sf::FloatRect box = PauseMenu().focus.places[item].box;
    const int x = static_cast<int>(box.left + box.width / 2.f);
    const int y = static_cast<int>(box.top + box.height / 2.f);
    // The move comes first, so the pointer is already on the choice when the button goes down.
    return {mouseMove(x, y), mouseButton(true, x, y), mouseButton(false, x, y)};
}

// What a choice leads to.
enum class After {
    Resumed,     // playing on, nothing lost
    Died,        // the hero dies as by any death: a life lost, then the lives screen
    Options,     // the options screen, whose Back returns to the paused game
    Title,       // the title, lives, coins and score as after a game
    NewAttempt,  // a time attack's attempt from the start
};

struct PauseCase {
    const char* name;
    bool timeAttack;
    std::vector<sf::Event> events;  // after the pause, one step after each
    After after;

    // GoogleTest finds this through the argument's type and prints the row's name instead of the
    // bytes of the struct.
    friend void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }
};

using J = sf::Joystick;

// The focus starts on Resume, so one Down reaches Restart, two reach Options, and Up goes round to
// Quit. The gamepad's east button appears for both modes because it resumes a normal game but
// leaves a time attack.
std::vector<PauseCase> pauseCases() {
    const int south = Gamepad::kSouthButton;
    return {
        {"EscapeResumes", false, tap(K::Escape), After::Resumed},
        {"EnterOnResumeResumes", false, tap(K::Enter), After::Resumed},
        {"PadEastResumes", false, padTap(Gamepad::kEastButton), After::Resumed},
        {"DownEnterRestartsWithALifeLost", false, join({tap(K::Down), tap(K::Enter)}), After::Died},
        {"TheRestartActionRestartsAsTheMenuDoes", false, tap(K::R), After::Died},
        {"F5RestartsToo", false, tap(K::F5), After::Died},
        {"PadDpadDownAndSouthRestart", false, join({lean(J::PovY, 100.f), padTap(south)}), After::Died},
        {"ClickOnRestart", false, click(PauseMenu::Restart), After::Died},
        {"DownTwiceEnterOpensTheOptions", false, join({tap(K::Down), tap(K::Down), tap(K::Enter)}), After::Options},
        {"ClickOnOptions", false, click(PauseMenu::Options), After::Options},
        {"UpGoesRoundToQuit", false, join({tap(K::Up), tap(K::Space)}), After::Title},
        {"ClickOnQuit", false, click(PauseMenu::Quit), After::Title},
        {"TimeAttackEscapeResumes", true, tap(K::Escape), After::Resumed},
        {"TimeAttackEnterOnResumeResumes", true, tap(K::Enter), After::Resumed},
        {"TimeAttackMenuRestartStartsTheAttemptAgain", true, join({tap(K::Down), tap(K::Enter)}), After::NewAttempt},
        {"TimeAttackRStartsTheAttemptAgain", true, tap(K::R), After::NewAttempt},
        {"TimeAttackMenuQuitLeavesTheAttempt", true, join({tap(K::Up), tap(K::Enter)}), After::Title},
        {"TimeAttackBackspaceStillLeaves", true, tap(K::Backspace), After::Title},
        {"TimeAttackPadEastStillLeaves", true, padTap(Gamepad::kEastButton), After::Title},
    };
}

class PauseMenuChoice : public testing::TestWithParam<PauseCase> {
protected:
    // The step after each event keeps a press and its release apart for the game. One also follows
    // the last event, so the checks see its effect.
    void send(const std::vector<sf::Event>& events) {
        for (const sf::Event& event : events) {
            harness.game().handleEvent(event);
            harness.frames(1, kStep);
        }
    }
    GameHarness harness;
};

TEST_P(PauseMenuChoice, LeadsWhereItSays) {
    const PauseCase& c = GetParam();
    if (c.timeAttack) {
        mainGame->startTimeAttack();
    } else {
        enterEmptyLevel();
    }
    harness.frames(stepsIn(0.5f), kStep, stepsIn(0.5f));  // the hero lands, then runs a little
    harness.hold(K::Right);
    harness.frames(stepsIn(0.5f), kStep, stepsIn(0.5f));
    harness.release(K::Right);
    Pemble& hero = mainGame->player;
    const int livesBefore = hero.lifeCount;
    // The hero must be well away from the start, or the check that a new attempt puts him back
    // there would pass without a restart.
    ASSERT_GT(hero.getPosition().x, MainGame::kHeroStartX + 50.f);
    // A score other than zero tells a lost life, which keeps it, from a return to the title, which
    // clears it.
    mainGame->player.score = 500;

    send(tap(K::Escape));
    ASSERT_TRUE(mainGame->paused);
    // The numbers of Down and Up taps in the table hold only when the focus starts here.
    ASSERT_EQ(mainGame->pauseMenu.focus.focus, PauseMenu::Resume);
    // The level clock runs down, so time played shows as a smaller value.
    const float clockBefore = levelTime;
    send(c.events);

    switch (c.after) {
    case After::Resumed:
        EXPECT_EQ(current(), mainGame);
        EXPECT_FALSE(mainGame->paused);
        EXPECT_TRUE(hero.alive);
        EXPECT_EQ(hero.lifeCount, livesBefore);
        // The step that unpauses runs no time, the step after it does.
        EXPECT_LT(levelTime, clockBefore);
        // Limits how much time may have gone by, which would catch a resume that made up for the
        // pause in one jump.
        EXPECT_GT(levelTime, clockBefore - 0.1f);
        break;
    case After::Died:
        EXPECT_EQ(current(), mainGame);
        EXPECT_FALSE(mainGame->paused);
        EXPECT_FALSE(hero.alive);
        EXPECT_EQ(hero.lifeCount, livesBefore - 1);
        waitOutDeath(harness);
        EXPECT_EQ(current(), lives);
        // The clock is back at its starting value by the time the lives screen shows, while the
        // score is carried on.
        EXPECT_EQ(levelTime, MainGame::kLevelTimeAtStart);
        EXPECT_EQ(hero.score, 500);
        break;
    case After::Options:
        ASSERT_EQ(current(), optionsMenu);
        // Steps run after the press and after the release, so this Escape would have the chance to
        // act on the pause menu too.
        send(tap(K::Escape));
        EXPECT_EQ(current(), mainGame);
        EXPECT_TRUE(mainGame->paused) << "the Escape that closed the options unpaused the game";
        EXPECT_EQ(mainGame->pauseMenu.focus.focus, PauseMenu::Options);
        harness.frames(3, kStep);
        EXPECT_TRUE(mainGame->paused);
        break;
    case After::Title:
        EXPECT_EQ(current(), mainMenu);
        EXPECT_FALSE(mainGame->paused);
        EXPECT_FALSE(mainGame->timeAttack);
        // A time attack plays with a single life, so in those rows this also checks that quitting
        // brings back the normal count.
        EXPECT_EQ(hero.lifeCount, Pemble::kStartLives);
        EXPECT_EQ(hero.score, 0);
        break;
    case After::NewAttempt:
        EXPECT_EQ(current(), mainGame);
        EXPECT_FALSE(mainGame->paused);
        EXPECT_TRUE(mainGame->timeAttack);
        EXPECT_TRUE(mainGame->player.alive);
        EXPECT_EQ(mainGame->player.lifeCount, 1);
        // An exact comparison works because the hero is put at the start and no held key moves him
        // in the step that may follow.
        EXPECT_EQ(mainGame->player.getPosition().x, MainGame::kHeroStartX);
        EXPECT_LE(mainGame->run.attemptSteps, 1u);  // the step after the restart is the attempt's first
        break;
    }
}

// GoogleTest makes this part of the test's name, so the names in the table must be unique and hold
// only letters, digits and underscores.
const auto caseName = [](const testing::TestParamInfo<PauseCase>& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(PauseMenu, PauseMenuChoice, testing::ValuesIn(pauseCases()), caseName);

// Space both chooses and jumps: the hero does not jump off the press that chose "resume" until it is let go and
// pressed again.
TEST(PauseMenuResume, TheChoosingPressDoesNotJump) {
    GameHarness harness;
    enterEmptyLevel();
    harness.frames(stepsIn(0.5f), kStep, stepsIn(0.5f));
    // Taken after half a second in which the hero lands. Since y grows downwards, a hero in the
    // air has a smaller y than this.
    const float groundY = mainGame->player.getPosition().y;
    for (const sf::Event& event : tap(K::Escape)) {
        harness.game().handleEvent(event);
        harness.frames(1, kStep);
    }
    ASSERT_TRUE(mainGame->paused);
    harness.game().handleEvent(keyEvent(true, K::Space));
    // Space stays down for the whole 0.3 s. The game resumes and runs on within that time, so a
    // jump caused by the held key would show in the position.
    harness.frames(stepsIn(0.3f), kStep);
    EXPECT_FALSE(mainGame->paused);
    EXPECT_EQ(mainGame->player.getPosition().y, groundY);
    harness.game().handleEvent(keyEvent(false, K::Space));
    // The game has to see Space up for a step before the next press can make the hero jump.
    harness.frames(1, kStep);
    harness.game().handleEvent(keyEvent(true, K::Space));
    harness.frames(stepsIn(0.1f), kStep);
    EXPECT_LT(mainGame->player.getPosition().y, groundY);
}

// Each pause is a new one: its focus is on "resume", wherever the last pause left it, so that Enter at once resumes.
TEST(PauseMenuFocus, ANewPauseStartsAtResumeWhereverTheLastOneLeftIt) {
    const struct {
        const char* name;
        std::vector<sf::Event> lastPause;  // after the pause, up to and with the press that resumes
    } cases[] = {
        {"left on restart", join({tap(K::Down), tap(K::Escape)})},
        {"left on quit", join({tap(K::Up), tap(K::Escape)})},
        {"back from the options", join({tap(K::Down), tap(K::Down), tap(K::Enter), tap(K::Escape), tap(K::Escape)})},
        {"left on the options by the pad", join({tap(K::Down), tap(K::Down), padTap(Gamepad::kEastButton)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness harness;
        enterEmptyLevel();
        harness.frames(stepsIn(0.5f), kStep, stepsIn(0.5f));
        const auto send = [&](const std::vector<sf::Event>& events) {
            for (const sf::Event& event : events) {
                harness.game().handleEvent(event);
                harness.frames(1, kStep);
            }
        };
        send(tap(K::Escape));
        ASSERT_TRUE(mainGame->paused);
        send(c.lastPause);
        ASSERT_EQ(current(), mainGame);
        ASSERT_FALSE(mainGame->paused);
        ASSERT_NE(mainGame->pauseMenu.focus.focus, PauseMenu::Resume) << "the last pause ended on resume";

        send(tap(K::Escape));
        ASSERT_TRUE(mainGame->paused);
        EXPECT_EQ(mainGame->pauseMenu.focus.focus, PauseMenu::Resume);
        const int livesBefore = mainGame->player.lifeCount;
        send(tap(K::Enter));
        EXPECT_EQ(current(), mainGame);
        EXPECT_FALSE(mainGame->paused);
        EXPECT_TRUE(mainGame->player.alive);
        EXPECT_EQ(mainGame->player.lifeCount, livesBefore);
    }
}

// --- A pause at the level's end ---------------------------------------------------------------------------------

// Steps without drawing until `done` holds, for at most `seconds` of game time; false if it never does.
template <class Done>
bool stepUndrawnUntil(GameHarness& harness, Done done, float seconds) {
    for (int taken = 0; taken <= stepsIn(seconds); ++taken) {
        if (done()) {
            return true;
        }
        harness.game().frame(kStep, false);
    }
    return false;
}

const GameItems* shippedPole() {
    for (const auto& item : gameItems->items) {
        if (item->typeCode == TypeCode::Pole) {
            return item.get();
        }
    }
    return nullptr;
}

struct LevelEndPhase {
    const char* name;
    bool (*reached)(const Pemble& hero);
};

const LevelEndPhase kLevelEndPhases[] = {
    {"OnThePole", [](const Pemble& hero) { return flagSliding && !hero.levelEnd && hero.alive; }},
    {"SlidDownThePole", [](const Pemble& hero) { return !flagSliding && timeStopped && !hero.levelEnd && hero.alive; }},
    {"WalkingToTheCastle", [](const Pemble& hero) { return hero.levelEnd && hero.getFillColor().a != 0; }},
    {"CountingDown",
     [](const Pemble& hero) { return hero.levelEnd && hero.getFillColor().a == 0 && levelTime < 300.f; }},
};

// A hero who has reached the pole has finished the level: the pause menu's restart, the restart action or F5 while
// paused only resume, and the level ends as it would have, in the victory with no life lost. In every part of the
// end: on the pole, waiting at its foot, walking to the castle, and during the count-down.
TEST(PauseMenuAtTheLevelEnd, RestartLeavesAHeroPastThePoleToFinish) {
    const struct {
        const char* name;
        std::vector<sf::Event> events;
    } restarts[] = {
        {"the menu's restart", join({tap(K::Down), tap(K::Enter)})},
        {"the restart action", tap(K::R)},
        {"F5", tap(K::F5)},
    };
    for (const LevelEndPhase& phase : kLevelEndPhases) {
        for (const auto& restart : restarts) {
            SCOPED_TRACE(std::string(phase.name) + ", " + restart.name);
            GameHarness harness;
            currentLevel = mainGame;
            Pemble& hero = mainGame->player;
            const GameItems* pole = shippedPole();
            ASSERT_NE(pole, nullptr);
            harness.frames(1, kStep);
            hero.setPosition(pole->getPosition().x - 60.f, 300.f);
            hero.velocity = {0.f, 0.f};
            harness.hold(K::Right);
            const bool reached = stepUndrawnUntil(
                harness, [&] { return phase.reached(hero); }, 20.f);
            harness.release(K::Right);
            ASSERT_TRUE(reached);
            const int livesBefore = hero.lifeCount;
            for (const std::vector<sf::Event>& events : {tap(K::Escape), restart.events}) {
                for (const sf::Event& event : events) {
                    harness.game().handleEvent(event);
                    harness.frames(1, kStep);
                }
            }
            EXPECT_FALSE(mainGame->paused);
            EXPECT_TRUE(hero.alive);
            EXPECT_EQ(hero.lifeCount, livesBefore);
            EXPECT_TRUE(stepUndrawnUntil(
                harness, [] { return current() != mainGame; }, 60.f));
            EXPECT_EQ(current(), youWin);
        }
    }
}

}  // namespace
