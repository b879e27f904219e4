/*
 * Drives the game's menus with scripted key, pad and mouse events and checks which screen is shown
 * and where the focus stands. Tables of cases feed one parameterised test, which puts the game on
 * a screen, sends one event per step and compares the end state. Those cases share a game through
 * a static harness, so each run has to set again whatever an earlier one could have changed. The
 * remaining tests build a harness of their own and look at timing, the mouse, quitting and whole
 * walks from the title into play.
 */
#include "screens/LevelSelect.h"
#include "screens/MenuButton.h"
#include "screens/OptionsMenu.h"
#include "screens/ScreenFixture.h"
#include "support/ScriptedEvents.h"

#include "app/Gamepad.h"

#include <SFML/Window/Keyboard.hpp>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace screen_fixture;
using testing_support::GameHarness;
using namespace scripted_events;

namespace {

constexpr unsigned kPad = 0;

sf::Event unplugged() {
    sf::Event event;
    event.type = sf::Event::JoystickDisconnected;
    event.joystickConnect = {kPad};
    return event;
}

// The tables name screens by this enum instead of by pointer, so building them reads none of the
// screen globals; screenOf looks the pointer up while a test runs.
enum class Screen { Title, HowToPlay, Options, Lives, TimeAttack, Levels };

Level* screenOf(Screen screen) {
    switch (screen) {
    case Screen::Title:
        return mainMenu;
    case Screen::HowToPlay:
        return howToPlay;
    case Screen::Options:
        return optionsMenu;
    case Screen::TimeAttack:
        return mainGame;
    case Screen::Levels:
        return levelSelect;
    // Lives is the one value without a label of its own, so it lands here.
    default:
        return lives;
    }
}

// Title has no label and takes the default. Lives and TimeAttack would get the title's list as
// well, which says nothing about them, so the test body must not compare the focus when a case
// ends on either.
FocusList& focusOf(Screen screen) {
    switch (screen) {
    case Screen::HowToPlay:
        return howToPlay->focus;
    case Screen::Options:
        return optionsMenu->focus;
    case Screen::Levels:
        return levelSelect->focus;
    default:
        return mainMenu->focus;
    }
}

// One row of a table: the starting screen and focus, the events in the order they are sent, and
// the end state. The rows are brace-initialised by position, so a field added or moved here shifts
// the meaning of every row.
struct NavigationCase {
    const char* name;
    Screen screen;
    int startFocus;
    std::vector<sf::Event> events;
    Screen expectedScreen;
    // Not checked for cases ending on Lives or TimeAttack; their rows hold 0 merely as a filler.
    int expectedFocus;  // on the screen the case ends on, when it has a focus

    // GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure
    // instead of the raw bytes of the struct.
    friend void PrintTo(const NavigationCase& c, std::ostream* os) { *os << c.name; }
};

constexpr int kStart = MainMenu::Start;
constexpr int kHowTo = MainMenu::HowToPlayButton;
constexpr int kOptions = MainMenu::Options;
constexpr int kTimeAttack = MainMenu::TimeAttack;
constexpr int kLevels = MainMenu::Levels;
constexpr int kQuit = MainMenu::Quit;
using J = sf::Joystick;
using K = sf::Keyboard;

int place(int row, int column = 0) {
    return OptionsMenu::placeOf(row, column);
}

// The focus order is Start, how-to-play, options, time attack, levels, quit, and goes round at
// both ends. Held input must count once: three Down presses before a single release move Start to
// how-to-play and no further, and so does a stick going 100, 80, 95, 0. The dead zone includes its
// own limit, since a lean of exactly kDeadZone must not move the focus.
std::vector<NavigationCase> titleCases() {
    const Screen T = Screen::Title;
    return {
        {"DownMovesTheFocus", T, kStart, tap(K::Down), T, kHowTo},
        {"DownTwiceReachesOptions", T, kStart, join({tap(K::Down), tap(K::Down)}), T, kOptions},
        {"DownFromTimeAttackReachesTheLevelSelect", T, kTimeAttack, tap(K::Down), T, kLevels},
        {"DownFromTheLevelSelectReachesQuit", T, kLevels, tap(K::Down), T, kQuit},
        {"RightFromTheLevelSelectReachesQuitBesideIt", T, kLevels, tap(K::Right), T, kQuit},
        {"LeftFromQuitReachesTheLevelSelect", T, kQuit, tap(K::Left), T, kLevels},
        {"RightFromQuitStaysThere", T, kQuit, tap(K::Right), T, kQuit},
        {"EnterOnTheLevelSelectOpensIt", T, kLevels, tap(K::Enter), Screen::Levels, 0},
        {"PadSouthOnTheLevelSelectOpensIt", T, kLevels, padTap(Gamepad::kSouthButton), Screen::Levels, 0},
        {"DownFromTheLastGoesRound", T, kQuit, tap(K::Down), T, kStart},
        {"UpFromTheFirstGoesRound", T, kStart, tap(K::Up), T, kQuit},
        {"EnterOnStartStartsTheGame", T, kStart, tap(K::Enter), Screen::Lives, 0},
        {"SpaceOnHowToPlayOpensIt", T, kHowTo, tap(K::Space), Screen::HowToPlay, 0},
        {"EnterOnOptionsOpensThem", T, kOptions, tap(K::Enter), Screen::Options, place(OptionsMenu::MusicRow)},
        {"EscapeHasNowhereToGo", T, kHowTo, tap(K::Escape), T, kHowTo},
        {"OtherKeysDoNothing", T, kStart, join({tap(K::A), tap(K::W), tap(K::Tab), tap(K::Left)}), T, kStart},
        {"AHeldKeyRepeatingMovesOnce",
         T,
         kStart,
         {keyEvent(true, K::Down), keyEvent(true, K::Down), keyEvent(true, K::Down), keyEvent(false, K::Down)},
         T,
         kHowTo},
        {"PadDpadDown", T, kStart, lean(J::PovY, 100.f), T, kHowTo},
        {"PadStickUpGoesRound", T, kStart, lean(J::Y, -100.f), T, kQuit},
        {"PadStickHeldAndWobblingMovesOnce",
         T,
         kStart,
         {padAxis(J::Y, 100.f), padAxis(J::Y, 80.f), padAxis(J::Y, 95.f), padAxis(J::Y, 0.f)},
         T,
         kHowTo},
        {"PadStickInsideTheDeadZoneDoesNotMove", T, kStart, lean(J::Y, Gamepad::kDeadZone), T, kStart},
        {"PadSouthOnOptionsOpensThem", T, kOptions, padTap(Gamepad::kSouthButton), Screen::Options, 0},
        {"EnterOnTimeAttackStartsIt", T, kTimeAttack, tap(K::Enter), Screen::TimeAttack, 0},
        {"PadSouthOnTimeAttackStartsIt", T, kTimeAttack, padTap(Gamepad::kSouthButton), Screen::TimeAttack, 0},
        {"PadStartChoosesToo", T, kHowTo, padTap(Gamepad::kStartButton), Screen::HowToPlay, 0},
        {"PadEastHasNowhereToGo", T, kOptions, padTap(Gamepad::kEastButton), T, kOptions},
    };
}

// The cases that go back expect kStart because the test body puts the title's focus there first,
// not because going back resets it.
std::vector<NavigationCase> howToPlayCases() {
    const Screen H = Screen::HowToPlay;
    return {
        {"EnterStarts", H, 0, tap(K::Enter), Screen::Lives, 0},
        {"SpaceStarts", H, 0, tap(K::Space), Screen::Lives, 0},
        {"EscapeGoesBack", H, 0, tap(K::Escape), Screen::Title, kStart},
        {"UpAndDownKeepTheOneButton", H, 0, join({tap(K::Up), tap(K::Down), tap(K::Down)}), H, 0},
        {"PadSouthStarts", H, 0, padTap(Gamepad::kSouthButton), Screen::Lives, 0},
        {"PadEastGoesBack", H, 0, padTap(Gamepad::kEastButton), Screen::Title, kStart},
    };
}

// A bare 0 is the music row's place, the first on the screen: three Downs from it pass effects and
// fullscreen and stop on the ghost row. Among the control rows the column is kept, so two Downs
// from row firstAction + 1, column 1, end on row firstAction + 3, column 1.
std::vector<NavigationCase> optionsCases() {
    const Screen O = Screen::Options;
    const int firstAction = OptionsMenu::FirstActionRow;
    return {
        {"EscapeGoesBack", O, place(OptionsMenu::GhostRow), tap(K::Escape), Screen::Title, kStart},
        {"PadEastGoesBack", O, 0, padTap(Gamepad::kEastButton), Screen::Title, kStart},
        {"DownWalksTheRows", O, 0, join({tap(K::Down), tap(K::Down), tap(K::Down)}), O, place(OptionsMenu::GhostRow)},
        {"DownReachesTheControls", O, place(OptionsMenu::RewindRow), tap(K::Down), O, place(firstAction, 0)},
        {"RightMovesAlongAControlRow", O, place(firstAction + 2, 0), join({tap(K::Right), tap(K::Right)}), O,
         place(firstAction + 2, OptionsMenu::ButtonColumn)},
        {"RightStopsAtTheRowsEnd", O, place(firstAction, OptionsMenu::ButtonColumn), tap(K::Right), O,
         place(firstAction, OptionsMenu::ButtonColumn)},
        {"UpAndDownKeepTheColumn", O, place(firstAction + 1, 1), join({tap(K::Down), tap(K::Down)}), O,
         place(firstAction + 3, 1)},
        {"UpFromTheTopGoesRoundToBack", O, 0, tap(K::Up), O, place(OptionsMenu::kBackRow)},
        {"EnterOnBackGoesBack", O, place(OptionsMenu::kBackRow), tap(K::Enter), Screen::Title, kStart},
        {"PadDpadRightAlongTheControls", O, place(firstAction, 0), lean(J::PovX, 100.f), O, place(firstAction, 1)},
        {"PadSouthOnBackGoesBack", O, place(OptionsMenu::kBackRow), padTap(Gamepad::kSouthButton), Screen::Title,
         kStart},
    };
}

// One game for every case: each starts on its screen with a fresh input record and the pad unplugged.
class MenuNavigation : public testing::TestWithParam<NavigationCase> {
public:
    // GoogleTest treats each instantiation below as a suite of its own, so this runs once for each
    // of the three tables, not once for the whole program.
    static void SetUpTestSuite() { harness = std::make_unique<GameHarness>(); }
    // Ends the old game before the next suite builds one. Without the reset, the assignment in
    // SetUpTestSuite would construct the new game while the old one was still alive.
    static void TearDownTestSuite() { harness.reset(); }

protected:
    // The unplug event goes first, so that the fresh Input replaces whatever the event left in the
    // record. Settings and timer outlive a case as well: a volume or a time left by one would
    // carry over into the next.
    void SetUp() override {
        harness->game().handleEvent(unplugged());
        harness->input() = Input();
        harness->game().session()->settings = Settings();
        timer = 0.f;
    }
    static std::unique_ptr<GameHarness> harness;
};
std::unique_ptr<GameHarness> MenuNavigation::harness;

TEST_P(MenuNavigation, MovesTheFocusAndChooses) {
    const NavigationCase& c = GetParam();
    // Entered before the focus is set below, so that the case's startFocus has the last word.
    if (c.screen == Screen::Options) {
        optionsMenu->enter();
    }
    currentLevel = screenOf(c.screen);
    // The title's focus is set even for cases on other screens, as those that go back to the title
    // expect kStart. It must come before the next line: for a title case both write the same list,
    // and startFocus has to win.
    mainMenu->focus.focus = kStart;
    focusOf(c.screen).focus = c.startFocus;
    for (const sf::Event& event : c.events) {
        harness->game().handleEvent(event);
        // One step after each event, so a press and its release are seen in different steps.
        harness->frames(1, kStep);
    }
    EXPECT_EQ(current(), screenOf(c.expectedScreen));
    if (c.expectedScreen == Screen::TimeAttack) {
        // The ordinary game runs on mainGame too, so the screen alone would not show that the time
        // attack was chosen.
        EXPECT_TRUE(mainGame->timeAttack);
    } else if (c.expectedScreen != Screen::Lives) {
        EXPECT_EQ(focusOf(c.expectedScreen).focus, c.expectedFocus);
    }
}

// GoogleTest accepts only letters, digits and underscores here and wants names unique within an
// instantiation. Two tables may share one, as EscapeGoesBack does, because the suite's prefix
// keeps them apart.
const auto caseName = [](const testing::TestParamInfo<NavigationCase>& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Title, MenuNavigation, testing::ValuesIn(titleCases()), caseName);
INSTANTIATE_TEST_SUITE_P(HowToPlay, MenuNavigation, testing::ValuesIn(howToPlayCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Options, MenuNavigation, testing::ValuesIn(optionsCases()), caseName);

// The harness is a plain member, so each test gets a new game, standing on the title with the
// focus on Start. Several tests rely on that start without setting it.
class MenuPresses : public testing::Test {
protected:
    void send(const sf::Event& event) { harness.game().handleEvent(event); }
    GameHarness harness;
};

// The menus act on a press, not on a held key: the key that chose on one screen does nothing on the next.
TEST_F(MenuPresses, AHeldEnterChoosesOnceAndNotAgainOnTheNextScreen) {
    mainMenu->focus.focus = kHowTo;
    send(keyEvent(true, K::Enter));
    harness.frames(1, kStep);
    ASSERT_EQ(current(), howToPlay);
    // A repeat taken as a new press would choose how-to-play's one button, and the lives screen
    // would show.
    for (int i = 0; i < 30; ++i) {
        send(keyEvent(true, K::Enter));  // the key's repeats
        harness.frames(1, kStep);
    }
    EXPECT_EQ(current(), howToPlay);
    // Release and press arrive with no step between them, so the second press must be noticed from
    // the events: the key looks held both before and after.
    send(keyEvent(false, K::Enter));
    send(keyEvent(true, K::Enter));
    harness.frames(1, kStep);
    EXPECT_EQ(current(), lives);
}

TEST_F(MenuPresses, AHeldSouthButtonChoosesOnceAndNotAgainOnTheNextScreen) {
    mainMenu->focus.focus = kHowTo;
    send(padButton(true, Gamepad::kSouthButton));
    // No further event is sent, so these ten steps run with the button simply held. A screen
    // reading the held state would go on to lives.
    harness.frames(10, kStep);
    EXPECT_EQ(current(), howToPlay);
}

TEST_F(MenuPresses, APressNoScreenTookIsDroppedAfterItsStep) {
    enterEmptyLevel();
    send(keyEvent(true, K::Down));
    send(keyEvent(true, K::Enter));
    harness.frames(1, kStep);
    // The title appears one step after the presses. Had they been kept, Down would move its focus
    // to how-to-play and Enter would open that screen.
    currentLevel = mainMenu;
    harness.frames(3, kStep);
    EXPECT_EQ(current(), mainMenu);
    EXPECT_EQ(mainMenu->focus.focus, kStart);
}

TEST_F(MenuPresses, APressWaitsForTheNextStepWhenAFrameRunsNone) {
    send(keyEvent(true, K::Down));
    harness.frames(1, kStep / 4.f);  // too short for a step
    // The release comes before any step has run, so a menu that looked only at whether the key is
    // held at the step would miss this press.
    send(keyEvent(false, K::Down));
    harness.frames(1, kStep);
    EXPECT_EQ(mainMenu->focus.focus, kHowTo);
}

TEST_F(MenuPresses, TheFocusFollowsTheMouseOnlyWhenItMovesOntoAButton) {
    constexpr int kOnHowToPlayX = 500;
    constexpr int kOnHowToPlayY = 565;  // the cursor box touches how-to-play and options: how-to-play wins
    harness.mouse(kOnHowToPlayX, kOnHowToPlayY, false);
    harness.frames(1, kStep);
    EXPECT_EQ(mainMenu->focus.focus, kHowTo);
    // The pointer lies still: the keys move the focus away from it.
    send(keyEvent(true, K::Down));
    // The second step gives a resting pointer the chance to pull the focus back to how-to-play,
    // which must not happen.
    harness.frames(2, kStep);
    EXPECT_EQ(mainMenu->focus.focus, kOptions);
    // Moving off every button leaves the focus where it is.
    harness.mouse(900, 100, false);
    harness.frames(1, kStep);
    EXPECT_EQ(mainMenu->focus.focus, kOptions);
    EXPECT_EQ(current(), mainMenu);
}

// Quit closes the window, whichever way it is chosen; the entry point's loop then ends the game as after the
// window's close button. Holding the mouse between the time attack and quit, where the cursor box touches both,
// still chooses the time attack, as before quit was there.
TEST(TitleQuit, EveryWayOfChoosingQuitClosesTheWindowAndNoneOfTheOldPressesDo) {
    const MenuButton::Placement& quit = MenuButton::kMenuQuit;
    const int onQuitX = static_cast<int>(quit.x + quit.width / 2.f);
    const int onQuitY = static_cast<int>(quit.y + quit.height / 2.f);
    const struct {
        const char* name;
        std::function<void(GameHarness&)> act;
        bool closes;
    } cases[] = {
        {"Enter on quit",
         [](GameHarness& h) {
             // Up from Start, the first button, goes round to quit, the last.
             h.game().handleEvent(keyEvent(true, K::Up));
             h.frames(1, kStep);
             h.game().handleEvent(keyEvent(true, K::Enter));
             h.frames(1, kStep);
         },
         true},
        {"the pad's south button on quit",
         [](GameHarness& h) {
             for (const std::vector<sf::Event>& press : {lean(J::PovY, -100.f), padTap(Gamepad::kSouthButton)}) {
                 for (const sf::Event& event : press) {
                     h.game().handleEvent(event);
                     h.frames(1, kStep);
                 }
             }
         },
         true},
        {"the mouse held on quit",
         [&](GameHarness& h) {
             h.mouse(onQuitX, onQuitY, true);
             h.frames(1, kStep);
         },
         true},
        {"the mouse held just above quit, touching the time attack too",
         [&](GameHarness& h) {
             // The point is chosen from both buttons: across from quit's left edge, down from the
             // time attack's top edge.
             h.mouse(static_cast<int>(quit.x) + 20, static_cast<int>(MenuButton::kMenuTimeAttack.y) + 20, true);
             h.frames(1, kStep);
         },
         false},
        {"Down five times and Enter: the sixth button",
         [](GameHarness& h) {
             // Quit is 5 counting from 0, so five presses lead from Start to the sixth button.
             // Each needs its release, or the next Down would count as a repeat and move nothing.
             for (int i = 0; i < MainMenu::Quit; ++i) {
                 h.game().handleEvent(keyEvent(true, K::Down));
                 h.frames(1, kStep);
                 h.game().handleEvent(keyEvent(false, K::Down));
             }
             h.game().handleEvent(keyEvent(true, K::Enter));
             h.frames(1, kStep);
         },
         true},
    };
    for (const auto& each : cases) {
        // A new game for each case, since one that has quit has a closed window.
        GameHarness harness;
        // Without this check, a window that never opened would pass as one closed by quit.
        ASSERT_TRUE(harness.game().window.isOpen()) << each.name;
        each.act(harness);
        EXPECT_EQ(harness.game().window.isOpen(), !each.closes) << each.name;
        if (!each.closes) {
            // An open window would also result from a press that did nothing, so the time attack
            // must really have started.
            EXPECT_EQ(current(), mainGame) << each.name;
        }
    }
}

// The whole way with a gamepad alone: the title, the instructions and back, the options and back, then the game,
// where the stick runs and Start pauses.
TEST_F(MenuPresses, AGamepadAloneReachesEveryScreenAndTheGame) {
    // One step per event: a lean is seen both out and back at rest, which lets the next lean count
    // as a new press.
    const auto press = [&](const std::vector<sf::Event>& events) {
        for (const sf::Event& event : events) {
            send(event);
            harness.frames(1, kStep);
        }
    };
    press(lean(J::PovY, 100.f));
    press(padTap(Gamepad::kSouthButton));
    ASSERT_EQ(current(), howToPlay);
    press(padTap(Gamepad::kEastButton));
    ASSERT_EQ(current(), mainMenu);
    // The title kept its focus on how-to-play while that screen was open, so a single Down reaches
    // the options.
    press(lean(J::Y, 100.f));
    press(padTap(Gamepad::kSouthButton));
    ASSERT_EQ(current(), optionsMenu);
    press(lean(J::PovX, 100.f));  // nothing to the right of the music volume: stays at 100
    press(lean(J::PovX, -100.f));
    // Right leaves the volume at its top of 100, then Left takes off one step of ten: 90.
    EXPECT_EQ(harness.game().session()->settings.musicVolume, 90);
    press(padTap(Gamepad::kEastButton));
    ASSERT_EQ(current(), mainMenu);
    // From the options, two Ups pass how-to-play and reach Start.
    press(lean(J::Y, -100.f));
    press(lean(J::Y, -100.f));
    press(padTap(Gamepad::kSouthButton));
    ASSERT_EQ(current(), lives);
    // stepsUntil gives -1 when the game has not appeared within the wait plus two spare steps. The
    // test stops there, as the player's position would mean nothing before the game runs.
    ASSERT_NE(stepsUntil(
                  harness, [] { return current() == mainGame; }, stepsIn(Lives::kWaitSeconds) + 2),
              -1);
    harness.frames(stepsIn(0.5f), kStep);  // the hero lands
    const float startX = mainGame->player.getPosition().x;
    // Sent directly, not through press, because the stick must stay over for 0.3 seconds and not
    // for a single step.
    send(padAxis(J::X, 100.f));
    harness.frames(stepsIn(0.3f), kStep);
    send(padAxis(J::X, 0.f));
    EXPECT_GT(mainGame->player.getPosition().x, startX + 20.f);
    press(padTap(Gamepad::kStartButton));
    EXPECT_TRUE(mainGame->paused);
}

// The same way with the keyboard alone.
TEST_F(MenuPresses, TheKeyboardAloneReachesEveryScreenAndTheGame) {
    const auto press = [&](int key) {
        for (const sf::Event& event : tap(key)) {
            send(event);
            harness.frames(1, kStep);
        }
    };
    press(K::Down);
    press(K::Enter);
    ASSERT_EQ(current(), howToPlay);
    press(K::Escape);
    ASSERT_EQ(current(), mainMenu);
    press(K::Down);
    press(K::Space);
    ASSERT_EQ(current(), optionsMenu);
    press(K::Escape);
    ASSERT_EQ(current(), mainMenu);
    // The focus stands on the options again, so two Ups lead back to Start.
    press(K::Up);
    press(K::Up);
    press(K::Enter);
    ASSERT_EQ(current(), lives);
    ASSERT_NE(stepsUntil(
                  harness, [] { return current() == mainGame; }, stepsIn(Lives::kWaitSeconds) + 2),
              -1);
    // Lets the hero land before the starting position is read, as in the gamepad's test.
    harness.frames(stepsIn(0.5f), kStep);
    const float startX = mainGame->player.getPosition().x;
    send(keyEvent(true, K::Right));
    harness.frames(stepsIn(0.3f), kStep);
    send(keyEvent(false, K::Right));
    EXPECT_GT(mainGame->player.getPosition().x, startX + 20.f);
    // Escape went back on the menus above; in the game the same key pauses.
    press(K::Escape);
    EXPECT_TRUE(mainGame->paused);
}

}  // namespace
