#include "screens/OptionsMenu.h"
#include "screens/ScreenFixture.h"
#include "support/ScriptedEvents.h"

#include "app/Gamepad.h"
#include "session/Session.h"
#include "settings/KeyNames.h"

#include <SFML/Window/Keyboard.hpp>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

// Every one-press command through the frame loop, the session's step and the screens: a press acts once, on the
// screen it was made on, whatever the frames hold (one step, several, none) and however long the key is held.
using namespace screen_fixture;
using testing_support::GameHarness;
using namespace scripted_events;
using K = sf::Keyboard;

namespace {

Session& session(GameHarness& harness) {
    return *harness.game().session();
}

// A key pressed and let go, with a step after each.
void tapKey(GameHarness& harness, int key) {
    for (const bool pressed : {true, false}) {
        harness.game().handleEvent(keyEvent(pressed, key));
        harness.frames(1, kStep);
    }
}

std::string screenName(const Level* screen) {
    if (screen == mainMenu) {
        return "title";
    }
    if (screen == howToPlay) {
        return "how-to-play";
    }
    if (screen == optionsMenu) {
        return "options";
    }
    if (screen == mainGame) {
        return mainGame->paused ? "game paused" : "game";
    }
    if (screen == lives) {
        return "lives";
    }
    return "another screen";
}

// The options over the pause: the game paused, its menu's Options chosen.
void optionsOverThePause(GameHarness& harness) {
    enterEmptyLevel();
    harness.frames(4, kStep);
    tapKey(harness, K::Escape);
    mainGame->pauseMenu.focus.focus = PauseMenu::Options;
    tapKey(harness, K::Enter);
}

void optionsOnRow(GameHarness& harness, int row, int column = 0) {
    optionsMenu->enter();
    currentLevel = optionsMenu;
    optionsMenu->focus.focus = OptionsMenu::placeOf(row, column);
    harness.frames(1, kStep);
}

// The options waiting for the jump's new key.
void capturingTheJump(GameHarness& harness) {
    optionsOnRow(harness, OptionsMenu::FirstActionRow + Bindings::Jump, OptionsMenu::KeyColumn);
    tapKey(harness, K::Enter);
}

std::string optionsState(GameHarness& harness) {
    return screenName(currentLevel) + ", focus " + std::to_string(optionsMenu->focus.focus) + ", music " +
           std::to_string(session(harness).settings.musicVolume);
}

std::string captureState(GameHarness& harness) {
    return screenName(currentLevel) + (optionsMenu->capturing == -1 ? "" : ", capturing") + ", focus " +
           std::to_string(optionsMenu->focus.focus) + ", jump on " +
           KeyNames::keyName(session(harness).settings.bindings.actions[Bindings::Jump].keys[0]);
}

struct OnePress {
    const char* name;
    std::function<void(GameHarness&)> setUp;
    std::vector<sf::Event> press;  // held from then on: no release, and a held key sends nothing more
    // What the screens show, read after the press has been held and let go.
    std::function<std::string(GameHarness&, std::uint64_t pressStep)> state;
    std::string once;  // the state after one act of the press
};

const std::vector<OnePress>& onePresses() {
    static const std::vector<OnePress> cases = {
        {"MenuDownOnTheTitle",
         [](GameHarness&) { mainMenu->focus.focus = MainMenu::Start; },
         {keyEvent(true, K::Down)},
         [](GameHarness&, std::uint64_t) {
             return screenName(currentLevel) + ", focus " + std::to_string(mainMenu->focus.focus);
         },
         "title, focus " + std::to_string(MainMenu::HowToPlayButton)},
        {"MenuUpOnTheTitleFromTheStick",
         [](GameHarness&) { mainMenu->focus.focus = MainMenu::HowToPlayButton; },
         {padAxis(sf::Joystick::Y, -100.f)},
         [](GameHarness&, std::uint64_t) {
             return screenName(currentLevel) + ", focus " + std::to_string(mainMenu->focus.focus);
         },
         "title, focus " + std::to_string(MainMenu::Start)},
        {"MenuLeftLowersTheMusic",
         [](GameHarness& h) { optionsOnRow(h, OptionsMenu::MusicRow); },
         {keyEvent(true, K::Left)},
         [](GameHarness& h, std::uint64_t) { return optionsState(h); },
         "options, focus " + std::to_string(OptionsMenu::placeOf(OptionsMenu::MusicRow)) + ", music 90"},
        {"MenuRightRaisesTheMusic",
         [](GameHarness& h) {
             session(h).settings.musicVolume = 50;
             optionsOnRow(h, OptionsMenu::MusicRow);
         },
         {keyEvent(true, K::Right)},
         [](GameHarness& h, std::uint64_t) { return optionsState(h); },
         "options, focus " + std::to_string(OptionsMenu::placeOf(OptionsMenu::MusicRow)) + ", music 60"},
        // Chosen again on the next screen, the press would start the game from how-to-play.
        {"MenuChooseOpensHowToPlayAndNoMore",
         [](GameHarness&) { mainMenu->focus.focus = MainMenu::HowToPlayButton; },
         {keyEvent(true, K::Enter)},
         [](GameHarness&, std::uint64_t) { return screenName(currentLevel); },
         "how-to-play"},
        {"MenuChooseFromTheGamepad",
         [](GameHarness&) { mainMenu->focus.focus = MainMenu::HowToPlayButton; },
         {padButton(true, Gamepad::kSouthButton)},
         [](GameHarness&, std::uint64_t) { return screenName(currentLevel); },
         "how-to-play"},
        // Taken again by the pause menu below, the back would resume the game.
        {"MenuBackLeavesTheOptionsForThePause",
         optionsOverThePause,
         {padButton(true, Gamepad::kEastButton)},
         [](GameHarness&, std::uint64_t) { return screenName(currentLevel); },
         "game paused"},
        // Escape is the options' back and the pause key: neither press may resume the game below.
        {"EscapeLeavesTheOptionsForThePause",
         optionsOverThePause,
         {keyEvent(true, K::Escape)},
         [](GameHarness&, std::uint64_t) { return screenName(currentLevel); },
         "game paused"},
        {"PausePausesOnce",
         [](GameHarness& h) {
             enterEmptyLevel();
             h.frames(4, kStep);
         },
         {keyEvent(true, K::Escape)},
         [](GameHarness&, std::uint64_t) { return screenName(currentLevel); },
         "game paused"},
        // Start pauses and is the menus' choose: chosen on the pause menu, it would resume at once.
        {"StartPausesAndChoosesNothing",
         [](GameHarness& h) {
             enterEmptyLevel();
             h.frames(4, kStep);
         },
         {padButton(true, Gamepad::kStartButton)},
         [](GameHarness&, std::uint64_t) { return screenName(currentLevel); },
         "game paused"},
        // The press's step begins the attempt, which counts its steps from the next one; a second act would begin
        // it again a step later.
        {"RestartBeginsOneAttempt",
         [](GameHarness& h) {
             currentLevel = mainMenu;
             mainGame->startTimeAttack();
             h.frames(20, kStep);
         },
         {keyEvent(true, K::F5)},
         [](GameHarness& h, std::uint64_t pressStep) {
             return screenName(currentLevel) + ", the attempt's first step " +
                    std::to_string(session(h).stepsRun - mainGame->run.attemptSteps - pressStep) + " after the press's";
         },
         "game, the attempt's first step 1 after the press's"},
        // The new key moves nothing: taken by the capture, Down is not the menu's too.
        {"TheNewKeyIsBoundAndMovesNothing",
         capturingTheJump,
         {keyEvent(true, K::Down)},
         [](GameHarness& h, std::uint64_t) { return captureState(h); },
         "options, focus " + std::to_string(OptionsMenu::placeOf(OptionsMenu::FirstActionRow + Bindings::Jump)) +
             ", jump on Down"},
        // Enter as the new key: chosen as well, it would wait for a key again.
        {"EnterAsTheNewKeyChoosesNothing",
         capturingTheJump,
         {keyEvent(true, K::Enter)},
         [](GameHarness& h, std::uint64_t) { return captureState(h); },
         "options, focus " + std::to_string(OptionsMenu::placeOf(OptionsMenu::FirstActionRow + Bindings::Jump)) +
             ", jump on Enter"},
    };
    return cases;
}

// How the frames after the press fall: the press is made between two frames, and held for half a second of frames.
struct Pacing {
    const char* name;
    float firstFrame;  // the frame right after the press
    float frame;       // every frame after it
};

const Pacing kPacings[] = {
    {"AStepAFrame", kStep, kStep},
    {"FourStepsAFrame", 1.f / 60.f, 1.f / 60.f},
    {"EightStepsAFrame", 1.f / 30.f, 1.f / 30.f},
    {"AFrameWithNoStepFirst", kStep / 4.f, 1.f / 60.f},
    {"FramesWithNoStepBetween", 1.f / 400.f, 1.f / 400.f},
    {"AStallFirst", Game::kMaxFrameTime, 1.f / 144.f},
};

constexpr float kHeldSeconds = 0.5f;

// The event that lets go of what `pressed` pressed.
sf::Event letGo(const sf::Event& pressed) {
    switch (pressed.type) {
    case sf::Event::KeyPressed:
        return keyEvent(false, pressed.key.code);
    case sf::Event::JoystickButtonPressed:
        return padButton(false, pressed.joystickButton.button);
    default:
        return padAxis(pressed.joystickMove.axis, 0.f);
    }
}

class OnePressTest : public testing::TestWithParam<std::tuple<std::size_t, std::size_t>> {
protected:
    // Makes the case's press, let go at once when `tapped` (before any step has seen it held), and runs half a second
    // of frames at the pacing; the state the screens show then.
    std::string pressAndRun(bool tapped) {
        const OnePress& press = onePresses()[std::get<0>(GetParam())];
        const Pacing& pacing = kPacings[std::get<1>(GetParam())];
        GameHarness harness;
        press.setUp(harness);
        const std::uint64_t pressStep = session(harness).stepsRun;
        for (const sf::Event& event : press.press) {
            harness.game().handleEvent(event);
        }
        if (tapped) {
            for (const sf::Event& event : press.press) {
                harness.game().handleEvent(letGo(event));
            }
        }
        harness.frames(1, pacing.firstFrame);
        for (float held = pacing.firstFrame; held < kHeldSeconds; held += pacing.frame) {
            harness.frames(1, pacing.frame);
        }
        EXPECT_GE(session(harness).stepsRun, pressStep + stepsIn(kHeldSeconds)) << "the frames ran too few steps";
        return press.state(harness, pressStep);
    }
};

TEST_P(OnePressTest, ActsOnceOnOneScreen) {
    EXPECT_EQ(pressAndRun(false), onePresses()[std::get<0>(GetParam())].once);
}

// Pressed and let go between two steps, the press is still made, once.
TEST_P(OnePressTest, ActsOnceWhenLetGoBeforeItsStep) {
    EXPECT_EQ(pressAndRun(true), onePresses()[std::get<0>(GetParam())].once);
}

INSTANTIATE_TEST_SUITE_P(EveryPressAtEveryPacing, OnePressTest,
                         testing::Combine(testing::Range<std::size_t>(0, onePresses().size()),
                                          testing::Range<std::size_t>(0, std::size(kPacings))),
                         [](const testing::TestParamInfo<std::tuple<std::size_t, std::size_t>>& info) {
                             return std::string(onePresses()[std::get<0>(info.param)].name) + "_" +
                                    kPacings[std::get<1>(info.param)].name;
                         });

}  // namespace
