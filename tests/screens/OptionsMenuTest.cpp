#include "screens/OptionsMenu.h"
#include "screens/ScreenFixture.h"
#include "support/ScriptedEvents.h"

#include "app/FramePacing.h"
#include "app/Gamepad.h"
#include "audio/AudioManager.h"
#include "screens/MenuText.h"
#include "settings/KeyNames.h"

#include <SFML/Window/Keyboard.hpp>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using namespace screen_fixture;
using testing_support::GameHarness;
using namespace scripted_events;
using K = sf::Keyboard;

namespace {

class OptionsScreen : public testing::Test {
protected:
    void SetUp() override {
        optionsMenu->enter();
        currentLevel = optionsMenu;
    }
    // A key pressed and let go, a step after each.
    void tap(int key) {
        for (const bool pressed : {true, false}) {
            harness.game().handleEvent(keyEvent(pressed, key));
            harness.frames(1, kStep);
        }
    }
    void padTap(unsigned button) {
        for (const bool pressed : {true, false}) {
            harness.game().handleEvent(padButton(pressed, button));
            harness.frames(1, kStep);
        }
    }
    void focusOn(int row, int column = 0) { optionsMenu->focus.focus = OptionsMenu::placeOf(row, column); }
    Bindings& bindings() { return harness.game().session()->settings.bindings; }

    GameHarness harness;
};

// Action rows follow one another from FirstActionRow in the order of the Bindings actions, so an
// action's number is its offset.
constexpr int kJumpRow = OptionsMenu::FirstActionRow + Bindings::Jump;
constexpr int kCrouchRow = OptionsMenu::FirstActionRow + Bindings::Crouch;
constexpr int kPauseRow = OptionsMenu::FirstActionRow + Bindings::Pause;

// Shared edges count as inside, so an inner box as large as the outer one passes.
bool within(const sf::FloatRect& outer, const sf::FloatRect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
}

bool overlap(const sf::FloatRect& a, const sf::FloatRect& b) {
    // Cells that only touch do not overlap.
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// The focus frame of every cell lies within the cell, and the cells never overlap, so a frame never cuts through a
// neighbour's text; the longest text a cell can hold stands inside the frame.
TEST_F(OptionsScreen, TheFocusFrameFitsTheCellItMarks) {
    struct Cell {
        int row;
        int column;
        const char* longest;
    };
    std::vector<Cell> cells = {{OptionsMenu::MusicRow, 0, "100"},
                               {OptionsMenu::EffectsRow, 0, "100"},
                               {OptionsMenu::FullscreenRow, 0, "OFF"},
                               {OptionsMenu::GhostRow, 0, "OFF"},
                               {OptionsMenu::SmoothMotionRow, 0, "OFF"},
                               {OptionsMenu::GameSpeedRow, 0, "100 PERCENT"},
                               {OptionsMenu::FramePacingRow, 0, "VERTICAL SYNC"},
                               {OptionsMenu::RewindRow, 0, "OFF"},
                               {OptionsMenu::kResetRow, 0, "RESET CONTROLS TO DEFAULTS"},
                               {OptionsMenu::kBackRow, 0, "BACK"},
                               {OptionsMenu::kBackRow, 1, "ASSISTS"}};
    for (int action = 0; action < Bindings::kActionCount; ++action) {
        const int row = OptionsMenu::FirstActionRow + action;
        cells.push_back({row, OptionsMenu::KeyColumn, "SEMICOLON"});
        cells.push_back({row, OptionsMenu::SecondKeyColumn, "BACKSPACE"});
        cells.push_back({row, OptionsMenu::ButtonColumn, "BUTTON 31"});
    }
    const FocusList& focus = optionsMenu->focus;
    ASSERT_EQ(cells.size(), focus.places.size());
    for (const Cell& cell : cells) {
        const int place = OptionsMenu::placeOf(cell.row, cell.column);
        const sf::FloatRect box = focus.places[place].box;
        EXPECT_TRUE(within(box, focus.frameBounds(place))) << "row " << cell.row << " column " << cell.column;
        sf::Text text(cell.longest, optionsMenu->font, MenuText::kSize);
        text.setPosition(OptionsMenu::textAt(cell.row, cell.column));
        EXPECT_TRUE(within(focus.frameInside(place), text.getGlobalBounds()))
            << cell.longest << " in row " << cell.row << " column " << cell.column;
        for (std::size_t other = 0; other < focus.places.size(); ++other) {
            if (static_cast<int>(other) != place) {
                EXPECT_FALSE(overlap(box, focus.places[other].box))
                    << "row " << cell.row << " column " << cell.column << " and place " << other;
            }
        }
    }
}

// The footer names every key the screen takes where the focus is, and fits the window.
TEST_F(OptionsScreen, TheFooterNamesEveryKeyTheFocusedRowTakes) {
    // The keys are those the footer must mention; further text in it is not an error. With capture
    // set, the footer is read while the cell waits for a new key or button, and then it has to
    // name Escape and Backspace.
    const struct {
        int row;
        int column;
        bool capture;
        std::vector<const char*> keys;
    } cases[] = {
        {OptionsMenu::MusicRow, 0, false, {"LEFT/RIGHT", "UP/DOWN", "ENTER/SPACE", "ESCAPE"}},
        {OptionsMenu::GhostRow, 0, false, {"LEFT/RIGHT", "UP/DOWN", "ENTER/SPACE", "ESCAPE"}},
        {OptionsMenu::GameSpeedRow, 0, false, {"LEFT/RIGHT", "UP/DOWN", "ENTER/SPACE", "ESCAPE"}},
        {kJumpRow, OptionsMenu::SecondKeyColumn, false, {"LEFT/RIGHT", "UP/DOWN", "ENTER/SPACE", "ESCAPE"}},
        {kJumpRow, OptionsMenu::KeyColumn, true, {"ESCAPE", "BACKSPACE"}},
        {kPauseRow, OptionsMenu::ButtonColumn, true, {"ESCAPE", "BACKSPACE"}},
        {OptionsMenu::kResetRow, 0, false, {"UP/DOWN", "ENTER/SPACE", "ESCAPE"}},
        {OptionsMenu::kBackRow, 0, false, {"UP/DOWN", "ENTER/SPACE", "ESCAPE"}},
    };
    for (const auto& each : cases) {
        focusOn(each.row, each.column);
        if (each.capture) {
            // Enter on a key or button cell starts the capture. From then on capturing holds the
            // index of the waiting place; it is -1 when none waits.
            tap(K::Enter);
            ASSERT_NE(optionsMenu->capturing, -1);
        }
        std::string footer;
        for (const std::string& line : optionsMenu->footer()) {
            sf::Text text(line, optionsMenu->font, MenuText::kSize);
            // Measures from the left edge of the back row's text. Only the right edge is compared
            // with the window, so the row's height plays no part.
            text.setPosition(OptionsMenu::textAt(OptionsMenu::kBackRow));
            const sf::FloatRect bounds = text.getGlobalBounds();
            EXPECT_LE(bounds.left + bounds.width, static_cast<float>(Game::kWindowWidth)) << line;
            // The newline keeps a key name from being pieced together out of the end of one line
            // and the start of the next.
            footer += line + "\n";
        }
        for (const char* key : each.keys) {
            EXPECT_NE(footer.find(key), std::string::npos) << "row " << each.row << ": " << key << " in " << footer;
        }
        if (each.capture) {
            // Ends the capture, so the next case starts with no cell waiting. A capture left open
            // would take that case's first key as its own.
            tap(K::Escape);
        }
    }
}

// How to play writes the game's bindings as they are now: a key rebound here shows there, and so does a reset.
TEST_F(OptionsScreen, HowToPlayShowsTheBindingsAsTheOptionsLeaveThem) {
    // The default bindings, listed in slot order. Only the first slot is rebound below, so UP
    // becomes W while SPACE and BUTTON 0 stay.
    EXPECT_EQ(howToPlay->shownFor(Bindings::Jump), "UP, SPACE, BUTTON 0");
    focusOn(kJumpRow, OptionsMenu::KeyColumn);
    tap(K::Enter);
    tap(K::W);
    focusOn(kPauseRow, OptionsMenu::ButtonColumn);
    tap(K::Enter);
    padTap(3);
    EXPECT_EQ(howToPlay->shownFor(Bindings::Jump), "W, SPACE, BUTTON 0");
    // A capture in the button column leaves the action's key alone, so ESCAPE still stands in
    // front of the new button.
    EXPECT_EQ(howToPlay->shownFor(Bindings::Pause), "ESCAPE, BUTTON 3");
    focusOn(OptionsMenu::kResetRow);
    tap(K::Enter);
    EXPECT_EQ(howToPlay->shownFor(Bindings::Jump), "UP, SPACE, BUTTON 0");
}

TEST_F(OptionsScreen, ANewKeyIsCapturedAndActsAtOnce) {
    focusOn(kJumpRow, OptionsMenu::KeyColumn);
    tap(K::Enter);
    // Compares the exact place, so a capture started in the wrong column of the row fails here.
    ASSERT_EQ(optionsMenu->capturing, OptionsMenu::placeOf(kJumpRow, OptionsMenu::KeyColumn));
    EXPECT_NE(optionsMenu->message.find("PRESS THE NEW KEY FOR JUMP"), std::string::npos);
    tap(K::W);
    EXPECT_EQ(optionsMenu->capturing, -1);
    EXPECT_EQ(bindings().actions[Bindings::Jump].keys[0], K::W);
    EXPECT_EQ(bindings().actions[Bindings::Jump].keys[1], K::Space);  // the second key stays
    EXPECT_EQ(optionsMenu->message, "JUMP: W");
    // The capture's key moved nothing and chose nothing.
    EXPECT_EQ(current(), optionsMenu);
    EXPECT_EQ(optionsMenu->focus.focus, OptionsMenu::placeOf(kJumpRow, OptionsMenu::KeyColumn));
    // W now holds the jump's slot, and the Up arrow no longer does.
    harness.game().handleEvent(keyEvent(true, K::W));
    // Input is read by slot, not by physical key: Jump fills the KeyCode::Up slot whichever key is
    // bound to it, so holding W sets Up.
    EXPECT_TRUE(harness.input().keys[KeyCode::Up]);
    // W has to be let go first. While held it would keep the slot set, and the check on the Up
    // arrow could not tell the two keys apart.
    harness.game().handleEvent(keyEvent(false, K::W));
    harness.game().handleEvent(keyEvent(true, K::Up));
    EXPECT_FALSE(harness.input().keys[KeyCode::Up]);
}

TEST_F(OptionsScreen, AKeyAlreadyUsedIsShownAsAClash) {
    // Space is the second default key of Jump, so giving it to Crouch as well makes the clash. The
    // new binding is kept rather than refused, and both actions report it.
    focusOn(kCrouchRow, OptionsMenu::SecondKeyColumn);
    tap(K::Enter);
    tap(K::Space);
    EXPECT_EQ(bindings().actions[Bindings::Crouch].keys[1], K::Space);
    EXPECT_EQ(optionsMenu->message, "CLASH: SPACE ALSO DOES JUMP");
    EXPECT_TRUE(bindings().clashes(Bindings::Crouch));
    EXPECT_TRUE(bindings().clashes(Bindings::Jump));
    // Both actions follow the key: it was the player's choice.
    harness.game().handleEvent(keyEvent(true, K::Space));
    EXPECT_TRUE(harness.input().keys[KeyCode::Up]);
    EXPECT_TRUE(harness.input().keys[KeyCode::Down]);
    harness.game().handleEvent(keyEvent(false, K::Space));
    // Reset to the defaults ends the clash.
    focusOn(OptionsMenu::kResetRow);
    tap(K::Enter);
    EXPECT_EQ(bindings(), Bindings::defaults());
}

TEST_F(OptionsScreen, EscapeKeepsTheOldKeyAndBackspaceClearsIt) {
    focusOn(kPauseRow, OptionsMenu::KeyColumn);
    tap(K::Enter);
    tap(K::Escape);
    EXPECT_EQ(optionsMenu->capturing, -1);
    EXPECT_EQ(bindings().actions[Bindings::Pause].keys[0], K::Escape);
    EXPECT_EQ(current(), optionsMenu);  // the Escape that kept the key did not close the screen
    // The focus is still on the same cell, so Enter starts a second capture. This time Backspace
    // empties the slot and leaves kNone, the value of a slot without a key.
    tap(K::Enter);
    tap(K::BackSpace);
    EXPECT_EQ(bindings().actions[Bindings::Pause].keys[0], KeyNames::kNone);
}

TEST_F(OptionsScreen, AGamepadButtonIsCapturedTheSameWay) {
    // On a key's place the east button gives up waiting, for a player with no keyboard at hand.
    focusOn(kJumpRow, OptionsMenu::KeyColumn);
    padTap(Gamepad::kSouthButton);  // chooses the place
    ASSERT_NE(optionsMenu->capturing, -1);
    padTap(Gamepad::kEastButton);
    EXPECT_EQ(optionsMenu->capturing, -1);
    // Giving up leaves the binding as it was, with the Up arrow in the first slot.
    EXPECT_EQ(bindings().actions[Bindings::Jump].keys[0], K::Up);
    EXPECT_EQ(current(), optionsMenu);

    focusOn(kPauseRow, OptionsMenu::ButtonColumn);
    padTap(Gamepad::kSouthButton);
    ASSERT_NE(optionsMenu->capturing, -1);
    padTap(Gamepad::kEastButton);  // any button can be bound, the one that goes back too
    EXPECT_EQ(bindings().actions[Bindings::Pause].button, static_cast<int>(Gamepad::kEastButton));
    EXPECT_EQ(current(), optionsMenu);
    // The button is not let go, because the slot is checked while it is held. Pause fills the
    // Escape slot, so its new button must do the same.
    harness.game().handleEvent(padButton(true, Gamepad::kEastButton));
    EXPECT_TRUE(harness.input().keys[KeyCode::Escape]);
}

// Through the real sound board on the null audio driver: the player's volumes reach the library's voices.
TEST_F(OptionsScreen, VolumesChangeInTensAndAreHeardAtOnce) {
    focusOn(OptionsMenu::MusicRow);
    tap(K::Right);  // already at the top
    EXPECT_EQ(harness.game().session()->settings.musicVolume, 100);
    tap(K::Left);
    tap(K::Left);
    EXPECT_EQ(harness.game().session()->settings.musicVolume, 80);
    EXPECT_FLOAT_EQ(audioManager->music.getVolume(), AudioManager::kMusicVolume * 0.8f);

    focusOn(OptionsMenu::EffectsRow);
    testing_support::silence();
    for (int i = 0; i < 12; ++i) {
        tap(K::Left);  // stops at 0
    }
    EXPECT_EQ(harness.game().session()->settings.effectsVolume, 0);
    for (const AudioManager::SoundEntry& entry : audioManager->sounds) {
        EXPECT_FLOAT_EQ(entry.sound.getVolume(), 0.f) << entry.name;
    }
    tap(K::Enter);  // choosing steps up too
    EXPECT_EQ(harness.game().session()->settings.effectsVolume, 10);
    EXPECT_FLOAT_EQ(audioManager->sounds.front().sound.getVolume(), 10.f);
    EXPECT_TRUE(testing_support::isPlaying(OptionsMenu::kSampleEffect));  // the player hears the new level
}

TEST_F(OptionsScreen, FullscreenAndGhostSwitch) {
    focusOn(OptionsMenu::GhostRow);
    tap(K::Enter);
    EXPECT_FALSE(harness.game().session()->settings.ghost);
    tap(K::Right);
    EXPECT_TRUE(harness.game().session()->settings.ghost);
    focusOn(OptionsMenu::FullscreenRow);
    tap(K::Enter);
    EXPECT_TRUE(harness.game().fullscreen);
    EXPECT_TRUE(harness.game().session()->settings.fullscreen);
    tap(K::Enter);
    EXPECT_FALSE(harness.game().fullscreen);
    EXPECT_FALSE(harness.game().session()->settings.fullscreen);
}

// The rewind is on unless the player turns it off here; the file keeps the choice.
TEST_F(OptionsScreen, TheRewindRowTurnsTheRewindOffAndOnAgain) {
    Settings& settings = harness.game().session()->settings;
    EXPECT_TRUE(settings.rewind);
    focusOn(OptionsMenu::RewindRow);
    tap(K::Enter);
    EXPECT_FALSE(settings.rewind);
    EXPECT_NE(settings.text().find("\nrewind = off\n"), std::string::npos);
    tap(K::Right);
    EXPECT_TRUE(settings.rewind);
    tap(K::Left);
    EXPECT_FALSE(settings.rewind);
}

TEST_F(OptionsScreen, SmoothMotionSwitchesAndTheGameSpeedStepsInTensFromHalfToFull) {
    Settings& settings = harness.game().session()->settings;
    focusOn(OptionsMenu::SmoothMotionRow);
    tap(K::Enter);
    EXPECT_FALSE(settings.smoothMotion);
    tap(K::Left);
    EXPECT_TRUE(settings.smoothMotion);

    focusOn(OptionsMenu::GameSpeedRow);
    tap(K::Right);  // already at full speed
    EXPECT_EQ(settings.gameSpeed, 100);
    for (int i = 0; i < 7; ++i) {
        tap(K::Left);  // stops at half speed
    }
    EXPECT_EQ(settings.gameSpeed, 50);
    tap(K::Right);
    EXPECT_EQ(settings.gameSpeed, 60);
    // Choosing steps up and goes round from full speed to half, for a pad or a mouse without Left and Right.
    for (const int expected : {70, 80, 90, 100, 50}) {
        tap(K::Enter);
        EXPECT_EQ(settings.gameSpeed, expected);
    }
}

// The frame pacing steps through its three modes, and a paced game tells its window the new one at its next frame;
// the virtual display tells no refresh rate, so the rate taken is 60.
TEST_F(OptionsScreen, TheFramePacingStepsThroughItsModesAndThePacedWindowFollows) {
    using Mode = Settings::FramePacing;
    using Plan = FramePacing::Plan;
    Settings& settings = harness.game().session()->settings;
    ASSERT_EQ(settings.framePacing, Mode::VerticalSync);
    EXPECT_EQ(harness.game().pacing(), Plan()) << "a game is paced only when asked";
    harness.game().setPaced(true);
    EXPECT_EQ(harness.game().pacing(), (Plan{true, 61}));

    focusOn(OptionsMenu::FramePacingRow);
    const struct {
        int key;
        Mode mode;
        Plan plan;
    } steps[] = {{K::Left, Mode::VerticalSync, {true, 61}},  {K::Right, Mode::FrameLimit, {false, 60}},
                 {K::Right, Mode::Off, {false, 0}},          {K::Right, Mode::Off, {false, 0}},
                 {K::Left, Mode::FrameLimit, {false, 60}},   {K::Enter, Mode::Off, {false, 0}},
                 {K::Enter, Mode::VerticalSync, {true, 61}}, {K::Enter, Mode::FrameLimit, {false, 60}}};
    for (const auto& step : steps) {
        tap(step.key);
        EXPECT_EQ(settings.framePacing, step.mode);
        EXPECT_EQ(harness.game().pacing(), step.plan) << static_cast<int>(step.mode);
    }
    // A new window is paced as the old one was.
    harness.game().setFullscreen(true);
    EXPECT_EQ(harness.game().pacing(), (Plan{false, 60}));
    harness.game().setFullscreen(false);
    harness.game().setPaced(false);
    EXPECT_EQ(harness.game().pacing(), Plan());
    tap(K::Right);
    EXPECT_EQ(harness.game().pacing(), Plan()) << "a game not paced stays so";
}

TEST_F(OptionsScreen, AClickChoosesOnceWhereAHeldButtonWouldRepeat) {
    // A button still held from the title chooses nothing until it is let go.
    const sf::FloatRect ghost = optionsMenu->focus.places[OptionsMenu::placeOf(OptionsMenu::GhostRow)].box;
    const int x = static_cast<int>(ghost.left + ghost.width / 2.f);
    const int y = static_cast<int>(ghost.top + ghost.height / 2.f);
    harness.mouse(x, y, true);
    optionsMenu->enter();
    harness.frames(5, kStep);
    EXPECT_TRUE(harness.game().session()->settings.ghost);
    EXPECT_EQ(optionsMenu->focus.focus, OptionsMenu::placeOf(OptionsMenu::GhostRow));  // the focus follows it
    harness.mouse(x, y, false);
    harness.frames(1, kStep);
    harness.mouse(x, y, true);
    harness.frames(5, kStep);
    EXPECT_FALSE(harness.game().session()->settings.ghost);
}

// Settings written as the screen closes, read at the next start.
class OptionsKept : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "pellimor-options-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, which is why it gets the
        // string's writable buffer. The folder member is set once the directory exists.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // With an error_code the call reports failure through it instead of throwing, so a failed
        // cleanup does not fail the test.
        std::filesystem::remove_all(folder, ignored);
    }
    std::string folder;
};

TEST_F(OptionsKept, ClosingTheScreenWritesTheSettingsAndTheNextStartReadsThem) {
    const std::string path = Settings::pathFrom(folder.c_str(), nullptr);
    {
        // The inner block ends the first game before the file is read back and before a second
        // harness takes its place.
        GameHarness harness;
        // The path must be set before the Escape below, since closing the screen is what writes
        // the file.
        harness.game().settingsPath = path;
        optionsMenu->enter();
        currentLevel = optionsMenu;
        optionsMenu->focus.focus = OptionsMenu::placeOf(OptionsMenu::MusicRow);
        // Three taps lower the music from 100 to 70. Escape then closes the screen and, with no
        // paused game behind it, leads to the title.
        for (const int key : {K::Left, K::Left, K::Left, K::Escape}) {
            harness.game().handleEvent(keyEvent(true, key));
            harness.frames(1, kStep);
            harness.game().handleEvent(keyEvent(false, key));
            harness.frames(1, kStep);
        }
        ASSERT_EQ(current(), mainMenu);
    }
    Settings read;
    std::ostringstream log;
    read.load(path, log);
    // An empty log means that load had nothing to report about the file just written.
    EXPECT_EQ(log.str(), "");
    EXPECT_EQ(read.musicVolume, 70);

    // The loaded settings must reach the music as the game starts, without a visit to the options
    // screen: 70 gives kMusicVolume * 0.7.
    GameHarness next(CommandLine::Options(), read, path);
    EXPECT_FLOAT_EQ(audioManager->music.getVolume(), AudioManager::kMusicVolume * 0.7f);
}

TEST_F(OptionsKept, TheFullscreenOptionOverridesTheSavedWindowForOneRun) {
    const std::string path = Settings::pathFrom(folder.c_str(), nullptr);
    CommandLine::Options fullscreen;
    fullscreen.fullscreen = true;
    GameHarness harness(fullscreen, Settings(), path);
    EXPECT_TRUE(harness.game().fullscreen);
    EXPECT_FALSE(harness.game().session()->settings.fullscreen);
    harness.game().saveSettings();
    Settings read;
    std::ostringstream log;
    read.load(path, log);
    EXPECT_FALSE(read.fullscreen);
}

}  // namespace
