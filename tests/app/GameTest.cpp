/*
 * Drives the game object from outside: sf::Events go in through handleEvent, time goes in through
 * frame, and the results are read from the input record, the window, the global screen pointers,
 * the mode and files on disk. The two calls are separate, so a change of mode such as opening the
 * editor or starting a test play is checked after the frame that follows its event. The frame loop
 * tests put recording screens in place of the current one to count steps and draws. The editor
 * tests first point the XDG folders at a temporary one, declared before the Game so that the Game
 * is gone before the variables are put back.
 */
#include "app/Game.h"
#include "audio/AudioManager.h"
#include "core/Globals.h"
#include "core/XdgFolder.h"
#include "enemies/EnemyManager.h"
#include "level/GameItemsManager.h"
#include "powerups/MoveablesManager.h"
#include "screens/GameOver.h"
#include "screens/HowToPlay.h"
#include "screens/Level.h"
#include "screens/LevelSelect.h"
#include "screens/Lives.h"
#include "screens/MainGame.h"
#include "screens/MainMenu.h"
#include "screens/TimeUp.h"
#include "screens/YouWin.h"
#include "session/Session.h"
#include "world/Progress.h"

#include "app/RecordingLevel.h"
#include "levelsource/LevelSource.h"
#include "support/FileText.h"
#include "support/ScriptedEvents.h"
#include "support/TemporaryFolder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

using namespace testing_support;

namespace {

// A frame length for tests that just need time to pass. At 240 steps a second it holds 4.8 steps,
// so a frame runs four or five of them and carries the rest over.
constexpr float kDt = 0.02f;
// SFML counts its keys from A = 0, so this is a real key that happens to share the code zero; the
// table expects it to leave no trace.
constexpr int kKeyA = 0;
// SFML's code for a key it cannot name. It is negative, so it must be turned away before it is
// used as an index.
constexpr int kUnknownKey = -1;
constexpr int kLastKey = 255;
// One past the highest code the table expects to be recorded, to check the upper bound from both
// sides.
constexpr int kPastLastKey = 256;

// The cast lets a case carry codes that no SFML key has, such as 256. The four flags are alt,
// control, shift and system, so a modifier has to be sent as a key press of its own.
sf::Event keyEvent(sf::Event::EventType type, int code) {
    sf::Event event;
    event.type = type;
    event.key = {static_cast<sf::Keyboard::Key>(code), false, false, false, false};
    return event;
}
sf::Event press(int code) {
    return keyEvent(sf::Event::KeyPressed, code);
}
sf::Event releaseKey(int code) {
    return keyEvent(sf::Event::KeyReleased, code);
}
// The position (10, 10) is there to be ignored: the button cases expect the mouse still at (0, 0),
// so a click must not move the recorded position.
sf::Event button(sf::Event::EventType type, sf::Mouse::Button which) {
    sf::Event event;
    event.type = type;
    event.mouseButton = {which, 10, 10};
    return event;
}
sf::Event down(sf::Mouse::Button which) {
    return button(sf::Event::MouseButtonPressed, which);
}
sf::Event up(sf::Mouse::Button which) {
    return button(sf::Event::MouseButtonReleased, which);
}
sf::Event moveTo(int x, int y) {
    sf::Event event;
    event.type = sf::Event::MouseMoved;
    event.mouseMove = {x, y};
    return event;
}
// Sets the type alone and leaves the event's other data indeterminate, so it suits just those
// events whose data the handler does not read. A key press or a resize built this way would carry
// garbage.
sf::Event plain(sf::Event::EventType type) {
    sf::Event event;
    event.type = type;
    return event;
}

// What the input record should hold after a case: the held keys, the mouse position and the two buttons.
struct Expected {
    // The codes expected to be down. The test goes through the whole key table, so a code left out
    // here is expected to be up.
    std::vector<int> held;
    int mouseX;
    int mouseY;
    bool left;
    bool right;
};

// The events are handled in order on a fresh record, and the expectation is compared once, after
// the last of them.
struct EventCase {
    const char* name;
    std::vector<sf::Event> events;
    Expected expected;
};

// Each case gives its name, its events and the record they should leave. PressHoldsReleaseLets,
// for example, presses Up and Right and lets Up go, which leaves Right alone. The mouse case ends
// at (-5, 1500), outside the window on both axes, to show that positions are recorded as they come
// and not clamped.
std::vector<EventCase> eventCases() {
    using M = sf::Mouse;
    return {
        {"AKeyIsNeverRecorded", {press(kKeyA)}, {{}, 0, 0, false, false}},
        {"UnknownKeyIsIgnored", {press(kUnknownKey), releaseKey(kUnknownKey)}, {{}, 0, 0, false, false}},
        {"KeyPastTheTableIsIgnored", {press(kPastLastKey)}, {{}, 0, 0, false, false}},
        {"FirstAndLastCodesAreRecorded", {press(1), press(kLastKey)}, {{1, kLastKey}, 0, 0, false, false}},
        {"PressHoldsReleaseLets",
         {press(KeyCode::Up), press(KeyCode::Right), releaseKey(KeyCode::Up)},
         {{KeyCode::Right}, 0, 0, false, false}},
        {"ReleaseOfAKeyNotHeldChangesNothing", {releaseKey(KeyCode::Left)}, {{}, 0, 0, false, false}},
        {"FocusLossKeepsKeysDown",
         {press(KeyCode::Left), plain(sf::Event::LostFocus), plain(sf::Event::GainedFocus)},
         {{KeyCode::Left}, 0, 0, false, false}},
        {"LeftAndRightButtons", {down(M::Left), down(M::Right)}, {{}, 0, 0, true, true}},
        {"LeftReleaseKeepsRight", {down(M::Left), down(M::Right), up(M::Left)}, {{}, 0, 0, false, true}},
        {"RightReleaseKeepsLeft", {down(M::Left), down(M::Right), up(M::Right)}, {{}, 0, 0, true, false}},
        {"MiddleButtonIsIgnored",
         {down(M::Middle), down(M::Left), down(M::Right), up(M::Middle)},
         {{}, 0, 0, true, true}},
        {"OtherButtonsAreIgnored", {down(M::XButton1), down(M::XButton2)}, {{}, 0, 0, false, false}},
        {"MouseMoveKeepsTheLastPosition", {moveTo(300, 400), moveTo(-5, 1500)}, {{}, -5, 1500, false, false}},
        {"MouseWheelIsIgnored",
         {plain(sf::Event::MouseWheelScrolled), plain(sf::Event::TextEntered)},
         {{}, 0, 0, false, false}},
    };
}

// One game for the whole event table: handling an event touches only the input record (and the view), which
// each case starts afresh.
class EventTable : public testing::TestWithParam<EventCase> {
public:
    static void SetUpTestSuite() { harness = std::make_unique<GameHarness>(); }
    // Released with the suite and not at the end of the program: the game is reached through
    // global pointers, and the next test builds a game of its own.
    static void TearDownTestSuite() { harness.reset(); }

protected:
    static std::unique_ptr<GameHarness> harness;
};
std::unique_ptr<GameHarness> EventTable::harness;

// Plays one case's events into the shared game without running a frame, so what is compared is the
// work of handleEvent alone.
TEST_P(EventTable, FillsTheInputRecord) {
    const EventCase& c = GetParam();
    Input& input = harness->input();
    // The harness is shared by the cases; without this a key left down by one case, such as Left
    // after the focus case, would still be down in the next.
    input = Input();
    for (const sf::Event& event : c.events) {
        harness->game().handleEvent(event);
    }
    // Looks at each code and not just the wanted ones, so that a key recorded in the wrong place
    // fails too.
    for (int key = 0; key < Input::kKeyCount; ++key) {
        const bool wanted = std::find(c.expected.held.begin(), c.expected.held.end(), key) != c.expected.held.end();
        EXPECT_EQ(input.keys[key], wanted) << "key " << key;
    }
    EXPECT_EQ(input.mouseX, c.expected.mouseX);
    EXPECT_EQ(input.mouseY, c.expected.mouseY);
    EXPECT_EQ(input.mouseLeft, c.expected.left);
    EXPECT_EQ(input.mouseRight, c.expected.right);
    // None of the table's events asks to close, and ignored ones must not do so by accident.
    EXPECT_TRUE(harness->game().window.isOpen());
}

// The case's name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Events, EventTable, testing::ValuesIn(eventCases()),
                         [](const testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

// The view takes the window's size, one unit to a pixel, and its centre must move to half of that:
// 800 by 600 gives (400, 300), which keeps (0, 0) in the top left corner. A new size with the old
// centre would shift the picture.
TEST(Game, ResizedShowsTheNewSizeFromTheTopLeft) {
    GameHarness harness;
    sf::Event event;
    event.type = sf::Event::Resized;
    event.size = {800u, 600u};
    harness.game().handleEvent(event);
    const sf::View& view = harness.game().window.getView();
    EXPECT_EQ(view.getSize(), sf::Vector2f(800.f, 600.f));
    EXPECT_EQ(view.getCenter(), sf::Vector2f(400.f, 300.f));
}

TEST(Game, StartUpBuildsEverythingAndShutdownClearsEveryGlobal) {
    {
        // The inner block ends the game before the second half of the test, which looks at the
        // globals after shutdown.
        GameHarness harness;
        for (const void* global : std::initializer_list<const void*>{
                 mainGame, mainMenu, lives, howToPlay, gameOver, timeUp, youWin, audioManager, enemyManager, gameItems,
                 moveablesManager, harness.game().session()->dispatcher.get()}) {
            EXPECT_NE(global, nullptr);
        }
        EXPECT_EQ(currentLevel, mainMenu);
        EXPECT_FALSE(mainGame->paused);
        EXPECT_FALSE(gameItems->getItems().empty());  // the level was built while the main game was
    }
    // The list is longer than the one above: currentLevel, mapLoader and currentItem must be null
    // as well, since a pointer left behind would lead the next game to a destroyed object.
    for (const void* global : std::initializer_list<const void*>{currentLevel, mainGame, mainMenu, lives, howToPlay,
                                                                 gameOver, timeUp, youWin, audioManager, enemyManager,
                                                                 gameItems, moveablesManager, mapLoader, currentItem}) {
        EXPECT_EQ(global, nullptr);
    }
}

// A damaged progress file is the player's own game's to set aside, with what could be read written back; a game
// played back from a replay reads it and leaves it as it is.
TEST(Game, OnlyThePlayersOwnGameSetsADamagedProgressAside) {
    // A good header and one readable entry, followed by one that is no level's key. The readable
    // entry must survive the damage in both rounds.
    const std::string damaged = "pellimor-progress 1\nfinished = 0123456789abcdef\nfinished = not a level\n";
    for (const bool replay : {false, true}) {
        SCOPED_TRACE(replay ? "a replay" : "the player's own game");
        const std::filesystem::path folder = XdgFolder::gameFolder(XdgFolder::kData);
        std::filesystem::create_directories(folder);
        // The first round leaves a set-aside file behind; if it stayed, the replay round would
        // find it and fail.
        std::filesystem::remove(folder / (std::string(Progress::kFileName) + Progress::kAsideSuffix));
        // Written anew in each round, because the player's own game rewrites it.
        std::ofstream(folder / Progress::kFileName) << damaged;
        CommandLine::Options options;
        if (replay) {
            // Naming a replay is enough to change how the progress is treated; the test does not
            // create the replay file.
            options.replayFile = (folder / "someone-elses.replay").string();
        }
        {
            // The harness ends with this block, so whatever the game writes while shutting down is
            // on the disk before the files are compared.
            GameHarness harness(options);
            EXPECT_TRUE(harness.game().session()->progress->finished("0123456789abcdef"));
        }
        const bool setAside =
            std::filesystem::exists(folder / (std::string(Progress::kFileName) + Progress::kAsideSuffix));
        EXPECT_EQ(setAside, !replay);
        // Reads as two expectations in one: in a replay the file is byte for byte the damaged
        // text, and in the player's own game it is not.
        EXPECT_EQ(readFile(folder / Progress::kFileName) == damaged, replay);
    }
}

// Every screen and the dispatcher register the whole table: eight copies of each of the 18 names, in table order.
TEST(Game, StartUpRegistersTheSoundTableEightTimes) {
    GameHarness harness;
    // The order matters as much as the names, since the entries are compared by position.
    const std::vector<std::string> effects = {"1UP",      "Jump",        "BlockBreak", "CollectCoin", "Death",
                                              "FlagMove", "GameOver",    "Kick",       "PowerDown",   "Pause",
                                              "PowerUp",  "ReleaseItem", "ScoreBeep",  "Collide",     "Squish"};
    const std::vector<std::string> tracks = {"LevelComplete", "LevelTheme", "Victory"};
    constexpr std::size_t kCopies = 8;
    const auto& sounds = audioManager->sounds;
    const auto& music = audioManager->musicTracks;
    ASSERT_EQ(sounds.size(), effects.size() * kCopies);
    ASSERT_EQ(music.size(), tracks.size() * kCopies);
    // Entry i repeats the list after each 15 names: entry 17 must be effects[17 % 15], which is
    // effects[2], BlockBreak. The tracks below wrap after three in the same way.
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        EXPECT_EQ(sounds[i].name, effects[i % effects.size()]) << "entry " << i;
    }
    for (std::size_t i = 0; i < music.size(); ++i) {
        EXPECT_EQ(music[i].name, tracks[i % tracks.size()]) << "track " << i;
        EXPECT_EQ(music[i].file, "Assets/Audio/" + tracks[i % tracks.size()] + ".ogg");
    }
}

// Two recording screens on one game, so a test can tell which of them got a step or a draw. The
// harness is declared first because the screens take its game when they are built, and members are
// destroyed in reverse order.
class FrameLoop : public testing::Test {
protected:
    GameHarness harness;
    RecordingLevel first{harness.game()};
    RecordingLevel second{harness.game()};

    // Takes the place of the main menu, where a new game starts, so the steps go to the recorder.
    void SetUp() override { currentLevel = &first; }
};

// Three frames of four steps give twelve calls, each with the step's length and not the frame's,
// while drawing follows the number of frames.
TEST_F(FrameLoop, EachWholeStepInTheFrameRunsInputAndUpdateAndTheFrameIsDrawnOnce) {
    harness.frames(3, kFrame);  // a 60 Hz frame holds four steps
    EXPECT_EQ(first.inputTimes, std::vector<float>(12, Game::kStep));
    EXPECT_EQ(first.updateTimes, std::vector<float>(12, Game::kStep));
    EXPECT_EQ(first.renders, 3);
    EXPECT_TRUE(second.updateTimes.empty());
}

// How many steps frames of one length give, whatever is left over waiting for the next frame.
struct StepCase {
    const char* name;
    float frameTime;
    int frames;
    // The total over all the frames, not the number in each one.
    std::size_t steps;
};

class FrameLoopSteps : public FrameLoop, public testing::WithParamInterface<StepCase> {};

// At 144 Hz a frame holds 240 / 144 = 1.67 steps, so single frames run one or two, and just the
// total over a second, 240, is fixed. If the remainder were dropped, each frame would run one step
// and the total would be 144.
TEST_P(FrameLoopSteps, TheFramesTimeBecomesWholeStepsAndTheRestWaits) {
    const StepCase& c = GetParam();
    harness.frames(c.frames, c.frameTime);
    EXPECT_EQ(first.updateTimes.size(), c.steps);
    EXPECT_EQ(first.renders, c.frames);
}

// A step is about 4.17 ms, so three frames of 1 ms run none and five run one, with some 0.83 ms
// kept. The longest time a frame may count, 0.25 s, holds 60 steps, and an infinite time is cut to
// the same. Zero, negative and not-a-number times run no step, yet each of their frames is still
// drawn.
INSTANTIATE_TEST_SUITE_P(
    FrameTimes, FrameLoopSteps,
    testing::Values(StepCase{"Hz30", 1.f / 30.f, 30, 240}, StepCase{"Hz60", 1.f / 60.f, 60, 240},
                    StepCase{"Hz144", 1.f / 144.f, 144, 240}, StepCase{"Hz500", 1.f / 500.f, 500, 240},
                    // 1/1000 s frames: only every fourth or fifth one holds a step
                    StepCase{"FasterThanAStep", 0.001f, 3, 0}, StepCase{"FiveMilliseconds", 0.001f, 5, 1},
                    // a stall counts as a quarter of a second
                    StepCase{"Stall", 5.f, 1, 60}, StepCase{"Zero", 0.f, 4, 0}, StepCase{"Negative", -1.f, 4, 0},
                    StepCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 4, 0},
                    StepCase{"Infinite", std::numeric_limits<float>::infinity(), 1, 60}),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

// The step's time is settled before its input runs and then serves both calls. Pausing in step 2
// therefore leaves that step its full time, and unpausing in step 4 leaves that step at zero; the
// change shows in steps 3 and 5.
TEST_F(FrameLoop, PauseAndUnpauseTakeEffectFromTheNextStep) {
    int step = 0;
    first.onInput = [&] {
        ++step;
        if (step == 2) {
            mainGame->paused = true;
        } else if (step == 4) {
            mainGame->paused = false;
        }
    };
    // One frame long enough for five steps, so the pause begins and ends between two draws.
    harness.frames(1, 5 * Game::kStep);
    const float t = Game::kStep;
    EXPECT_EQ(first.inputTimes, (std::vector<float>{t, t, 0.f, 0.f, t}));
    EXPECT_EQ(first.updateTimes, (std::vector<float>{t, t, 0.f, 0.f, t}));
    EXPECT_EQ(first.renders, 1);
}

// A pause does not stop the steps; it makes their time zero. The flag is read from the main game
// whichever screen is current, which is why the second screen gets zeros too.
TEST_F(FrameLoop, EveryScreenGetsZeroWhileTheMainGameIsPaused) {
    mainGame->paused = true;
    harness.frames(1, 2 * Game::kStep);
    currentLevel = &second;
    harness.frames(1, 2 * Game::kStep);
    EXPECT_EQ(first.updateTimes, std::vector<float>(2, 0.f));
    EXPECT_EQ(second.inputTimes, std::vector<float>(2, 0.f));
    EXPECT_EQ(second.updateTimes, std::vector<float>(2, 0.f));
}

// The current screen is looked up again for each call. Of the frame's four steps, the first gives
// its input to the old screen and its update to the new one, so the new screen counts three
// inputs, four updates and the draw.
TEST_F(FrameLoop, SwitchInInputSendsThatStepsUpdateTheRestOfTheFrameAndItsRenderToTheNewScreen) {
    first.onInput = [&] { currentLevel = &second; };
    harness.frames(1, kFrame);
    EXPECT_EQ(first.inputTimes.size(), 1u);
    EXPECT_TRUE(first.updateTimes.empty());
    EXPECT_EQ(first.renders, 0);
    EXPECT_EQ(second.inputTimes, std::vector<float>(3, Game::kStep));
    EXPECT_EQ(second.updateTimes, std::vector<float>(4, Game::kStep));
    EXPECT_EQ(second.renders, 1);
}

// The event closes the window at once, but a frame run after it still does its four steps and its
// draw, so screens must cope with a window that is already closed.
TEST_F(FrameLoop, ClosingRunsTheCurrentFrameToItsEnd) {
    harness.game().handleEvent(plain(sf::Event::Closed));
    EXPECT_FALSE(harness.game().window.isOpen());
    harness.frames(1, kFrame);
    EXPECT_EQ(first.inputTimes, std::vector<float>(4, Game::kStep));
    EXPECT_EQ(first.updateTimes, std::vector<float>(4, Game::kStep));
    EXPECT_EQ(first.renders, 1);
}

// The second argument switches off drawing alone; the long runs use it to pass game time quickly.
TEST_F(FrameLoop, AFrameThatIsNotDrawnStillRunsItsSteps) {
    harness.game().frame(kFrame, false);
    EXPECT_EQ(first.updateTimes.size(), 4u);
    EXPECT_EQ(first.renders, 0);
}

// Shutdown leaves currentLevel null, and a frame must neither follow the null pointer nor choose a
// screen by itself.
TEST_F(FrameLoop, FramesWithoutACurrentScreenDoNothing) {
    currentLevel = nullptr;
    harness.frames(2, kDt);
    EXPECT_TRUE(first.inputTimes.empty());
    EXPECT_EQ(first.renders, 0);
    EXPECT_EQ(currentLevel, nullptr);
}

}  // namespace

namespace {

// XDG_STATE_HOME pointed at a folder of the test's own while it runs, so the editor's hint mark and recovery copies
// never touch the state folder of whoever runs the tests.
class ScopedStateHome {
public:
    // Remembers the old value before overwriting it. Declare it before the Game, so that the Game
    // is destroyed first and its last writes still go to the test's folder.
    explicit ScopedStateHome(const std::string& folder) {
        if (const char* before = std::getenv(kVariable)) {
            // Copied into a string, because the text getenv points to may not outlive the setenv
            // below.
            previous = before;
        }
        ::setenv(kVariable, folder.c_str(), 1);
    }
    // A variable that was not set is removed again and not set to an empty text, which a program
    // could tell apart.
    ~ScopedStateHome() {
        if (previous) {
            ::setenv(kVariable, previous->c_str(), 1);
        } else {
            ::unsetenv(kVariable);
        }
    }

private:
    static constexpr const char* kVariable = "XDG_STATE_HOME";
    // Holds nothing when the variable was not set, which differs from holding an empty text.
    std::optional<std::string> previous;
};

// Builds the Game directly on a file that does not exist yet. The one change made here is what
// brings up the question when the window is asked to close.
TEST(Game, WithAFileToEditTheWindowShowsTheEditorAndClosesWhenItIsDone) {
    TemporaryFolder temporary;
    const ScopedStateHome state((temporary.path / "state").string());
    CommandLine::Options options;
    options.editFile = (temporary.path / "new.level").string();
    Game game(options);
    ASSERT_NE(game.editor(), nullptr);
    EXPECT_EQ(game.session(), nullptr);
    EXPECT_EQ(mainGame, nullptr);  // no game is built behind the editor

    // A click in the window places the palette's first kind, ground, in the cell under it.
    const std::size_t before = game.editor()->document().markers().size();
    // The move comes first so that the press finds the cursor already over the cell; press and
    // release at the same point make a click and not a drag.
    for (const sf::Event& event : {scripted_events::mouseMove(302, 300), scripted_events::mouseButton(true, 302, 300),
                                   scripted_events::mouseButton(false, 302, 300)}) {
        game.handleEvent(event);
    }
    EXPECT_EQ(game.editor()->document().markers().size(), before + 1);
    game.frame(kDt);
    EXPECT_TRUE(game.window.isOpen());

    // The close button asks; D leaves, and the frame closes the window.
    sf::Event closed;
    closed.type = sf::Event::Closed;
    game.handleEvent(closed);
    game.frame(kDt);
    // With an unsaved change the close request turns into a question, so the window has to survive
    // this frame.
    EXPECT_TRUE(game.window.isOpen());
    EXPECT_EQ(game.editor()->question, LevelEditor::Question::Leave);
    game.handleEvent(press(sf::Keyboard::D));
    game.frame(kDt);
    EXPECT_FALSE(game.window.isOpen());
    // Leaving without saving must not create the file, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(options.editFile));
}

}  // namespace

namespace {

sf::Event shiftedPress(sf::Keyboard::Key code) {
    sf::Event event;
    event.type = sf::Event::KeyPressed;
    // The flags after the code are alt, control, shift and system, so the third is the one that is
    // set.
    event.key = {code, false, false, true, false};
    return event;
}

// The editor as the level maker left it before a test play: its document, its history and its view.
struct EditorAsLeft {
    std::string text;
    bool canUndo;
    bool canRedo;
    sf::Vector2f topLeft;

    explicit EditorAsLeft(const LevelEditor& editor)
        : text(editor.document().text()),
          canUndo(editor.edits().canUndo()),
          canRedo(editor.edits().canRedo()),
          topLeft(editor.view.topLeft) {}
    bool operator==(const EditorAsLeft& other) const {
        return text == other.text && canUndo == other.canUndo && canRedo == other.canRedo && topLeft == other.topLeft;
    }
};

// Runs the same round trip twice from one editor state. The document stays unsaved throughout,
// which shows that test play works from the text in memory.
TEST(Game, TestPlayPlaysTheEditedLevelFromTheStartOrTheCursorAndEscapeComesBackAsItWas) {
    TemporaryFolder temporary;
    const ScopedStateHome state((temporary.path / "state").string());
    const std::string testPlayFile = (temporary.path / "state" / "pellimor" / Game::kTestPlayFile).string();
    CommandLine::Options options;
    options.editFile = (temporary.path / "new.level").string();
    Game game(options);
    ASSERT_NE(game.editor(), nullptr);
    // Two blocks placed and one undone: there is an undo and a redo to keep. Nothing is saved.
    for (const int x : {302, 402}) {
        for (const sf::Event& event : {scripted_events::mouseMove(x, 300), scripted_events::mouseButton(true, x, 300),
                                       scripted_events::mouseButton(false, x, 300)}) {
            game.handleEvent(event);
        }
    }
    // Ctrl is sent as a key of its own because press sets no modifier flags. It is let go after
    // the Z, so that the T further down arrives without it.
    game.handleEvent(press(sf::Keyboard::LControl));
    game.handleEvent(press(sf::Keyboard::Z));
    game.handleEvent(releaseKey(sf::Keyboard::LControl));
    game.handleEvent(scripted_events::mouseMove(502, 200));
    game.frame(kDt);
    const EditorAsLeft before(*game.editor());
    ASSERT_TRUE(before.canUndo && before.canRedo);
    // The window point of the mouse move above, turned into level coordinates through the editor's
    // view. The hero's expected start is this point rounded down to whole units.
    const sf::Vector2f cursor = game.editor()->view.levelAt({502.f, 200.f});

    const struct {
        const char* name;
        sf::Event key;
        sf::Vector2f heroAt;
    } cases[] = {
        {"T: from the level's start", press(sf::Keyboard::T), {MainGame::kHeroStartX, MainGame::kHeroStartY}},
        {"Shift T: from the cursor", shiftedPress(sf::Keyboard::T), {std::floor(cursor.x), std::floor(cursor.y)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The frame after the key carries out the change to test play, so the checks wait for it.
        game.handleEvent(c.key);
        game.frame(kDt);
        ASSERT_TRUE(game.testPlaying());
        ASSERT_NE(mainGame, nullptr);
        EXPECT_EQ(currentLevel, mainGame);  // straight in the level
        EXPECT_EQ(mainGame->player.getPosition(), c.heroAt);
        // The level played is the document as it stands, unsaved block and all, not a file on the disk.
        EXPECT_EQ(mainGame->levelFile, testPlayFile);
        EXPECT_EQ(testing_support::readFile(testPlayFile), before.text);
        EXPECT_FALSE(std::filesystem::exists(options.editFile));
        // Thirty frames of 0.02 s are 0.6 s of play, enough to show that the level goes on and
        // does not fall back to the editor by itself.
        for (int frame = 0; frame < 30; ++frame) {
            game.frame(kDt);
        }
        EXPECT_TRUE(game.testPlaying());
        EXPECT_EQ(currentLevel, mainGame);

        game.handleEvent(press(sf::Keyboard::Escape));
        game.frame(kDt);
        EXPECT_FALSE(game.testPlaying());
        EXPECT_EQ(game.session(), nullptr);
        EXPECT_EQ(mainGame, nullptr);
        EXPECT_TRUE(game.window.isOpen());
        EXPECT_TRUE(EditorAsLeft(*game.editor()) == before);
        // The document is unsaved, so an Escape that also reached the editor would raise its
        // question about leaving. None shows that the key ended the test play and did nothing
        // more.
        EXPECT_EQ(game.editor()->question, LevelEditor::Question::None);
    }
    // The history still works: the redo puts the second block back.
    const std::size_t markers = game.editor()->document().markers().size();
    game.handleEvent(press(sf::Keyboard::LControl));
    game.handleEvent(press(sf::Keyboard::Y));
    EXPECT_EQ(game.editor()->document().markers().size(), markers + 1);
}

// Two ends of a test play: one that does not begin, because the cursor is over no level cell, and
// one that the game finishes itself, without Escape.
TEST(Game, TestPlayEndsAtAGameOverAndTheCursorOutsideTheLevelPlaysNothing) {
    TemporaryFolder temporary;
    const ScopedStateHome state((temporary.path / "state").string());
    CommandLine::Options options;
    options.editFile = (temporary.path / "new.level").string();
    Game game(options);
    ASSERT_NE(game.editor(), nullptr);
    // Under the palette is no level to start in.
    game.handleEvent(scripted_events::mouseMove(300, 740));
    game.handleEvent(shiftedPress(sf::Keyboard::T));
    game.frame(kDt);
    EXPECT_FALSE(game.testPlaying());
    // The refusal has to be explained to the level maker; just one word of the message is tested,
    // so its wording can change.
    EXPECT_NE(game.editor()->message.find("cursor"), std::string::npos);

    // A pit dug under the cursor (Shift and a right drag over the ground's two rows), the hero started over it with
    // one life left: he falls, and the game over ends the test play.
    const auto cellPoint = [](int column, int row) {
        // The window point in the middle of a cell: half a cell is added each way, and 768 - 676 =
        // 92 is taken off the row's height. The x has no scroll offset, so it fits a view that
        // still stands at the level's left end.
        return sf::Vector2i(column * LevelSource::kCellSize + LevelSource::kCellSize / 2,
                            LevelSource::rowY(row) + LevelSource::kCellSize / 2 - (768 - 676));
    };
    // Opposite corners of the drag: columns 3 to 6 over rows 11 and 12, four cells wide. The hero
    // starts in column 4, inside that span, so he falls through.
    const sf::Vector2i pitFrom = cellPoint(3, 11);
    const sf::Vector2i pitTo = cellPoint(6, 12);
    game.handleEvent(press(sf::Keyboard::LShift));
    for (const sf::Event& event : {scripted_events::mouseMove(pitFrom.x, pitFrom.y),
                                   scripted_events::mouseButton(true, pitFrom.x, pitFrom.y, sf::Mouse::Right),
                                   scripted_events::mouseMove(pitTo.x, pitTo.y),
                                   scripted_events::mouseButton(false, pitTo.x, pitTo.y, sf::Mouse::Right)}) {
        game.handleEvent(event);
    }
    // Let go before Shift T, which carries its shift in the event's own flag.
    game.handleEvent(releaseKey(sf::Keyboard::LShift));
    const sf::Vector2i over = cellPoint(4, 5);
    game.handleEvent(scripted_events::mouseMove(over.x, over.y));
    game.handleEvent(shiftedPress(sf::Keyboard::T));
    game.frame(kDt);
    ASSERT_TRUE(game.testPlaying());
    // Set after the test play has begun, because the player it belongs to does not exist before
    // that. With more lives the fall would cost one and the play would go on.
    mainGame->player.lifeCount = 1;
    // A limit of 20 / 0.02 = 1000 frames, so a test play that does not end fails the check below
    // and does not hang the test.
    const int maxFrames = static_cast<int>(20.f / kDt);
    for (int frame = 0; frame < maxFrames && game.testPlaying(); ++frame) {
        game.frame(kDt, false);
    }
    EXPECT_FALSE(game.testPlaying());
    EXPECT_NE(game.editor(), nullptr);
    EXPECT_TRUE(game.window.isOpen());
}

}  // namespace

namespace {

// An environment variable pointed at a folder of the test's own while it runs.
class ScopedVariable {
public:
    // Saves the old value, then overwrites it. With several of these in one test, the destructors
    // put the variables back in reverse order.
    ScopedVariable(const char* name, const std::string& value) : name(name) {
        if (const char* before = std::getenv(name)) {
            previous = before;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (previous) {
            ::setenv(name, previous->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

private:
    // Kept as a pointer and used again in the destructor, so the text must outlive the object; the
    // string literals passed here do.
    const char* name;
    std::optional<std::string> previous;
};

// Runs a frame after each event, so a change of mode asked for by one key is done before the next
// key arrives. Sent in one go, a release could still reach the mode that its press was leaving.
void sendAll(Game& game, std::initializer_list<sf::Event> events) {
    for (const sf::Event& event : events) {
        game.handleEvent(event);
        game.frame(kDt);
    }
}

// Goes from the level select to the editor and back twice: once with nothing to save, where Escape
// leaves at once, and once with a change, where it asks first.
TEST(Game, MyLevelsNewLevelOpensTheEditorOnANewFileAndEditOpensAnOwnLevelBothComingBackToTheSelect) {
    TemporaryFolder temporary;
    const ScopedVariable state("XDG_STATE_HOME", (temporary.path / "state").string());
    const ScopedVariable data("XDG_DATA_HOME", (temporary.path / "data").string());
    const std::filesystem::path own = temporary.path / "data" / "pellimor" / "my-levels";
    Game game;
    ASSERT_NE(levelSelect, nullptr);
    // Checked before the index is used, since the next lines read worlds[ownWorld].
    ASSERT_LT(levelSelect->ownWorld, levelSelect->worlds.size());
    EXPECT_EQ(levelSelect->worlds[levelSelect->ownWorld].name, "MY LEVELS");
    // Puts the select straight on the player's own world; enter then runs before the screen
    // becomes current.
    levelSelect->world = levelSelect->ownWorld;
    levelSelect->enter();
    currentLevel = levelSelect;
    game.frame(kDt);

    // The world has no level yet: its only row is NEW LEVEL, and choosing it asks nothing.
    sendAll(game, {press(sf::Keyboard::Enter), releaseKey(sf::Keyboard::Enter)});
    ASSERT_NE(game.editor(), nullptr);
    EXPECT_EQ(game.session(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(own / "level-1.level"));
    // The level and its line in the world's list are written when the editor opens. The document
    // therefore matches the file from the start, and nothing counts as unsaved.
    EXPECT_NE(testing_support::readFile(own / "world.pack").find("level = level-1.level"), std::string::npos);
    EXPECT_EQ(game.editor()->document().text(), testing_support::readFile(own / "level-1.level"));
    EXPECT_FALSE(game.editor()->unsaved());

    // Escape, with nothing to save, comes back to the select on the player's world, which now lists the level.
    sendAll(game, {press(sf::Keyboard::Escape), releaseKey(sf::Keyboard::Escape)});
    ASSERT_EQ(game.editor(), nullptr);
    // There was no session while the editor was open, so this is a new one. The test reads the
    // global levelSelect again and keeps no pointer from before.
    ASSERT_NE(game.session(), nullptr);
    EXPECT_TRUE(game.window.isOpen());
    EXPECT_EQ(currentLevel, levelSelect);
    EXPECT_EQ(levelSelect->world, levelSelect->ownWorld);
    ASSERT_EQ(levelSelect->worlds[levelSelect->ownWorld].levels.size(), 1u);

    // The level's panel has EDIT above BACK: Enter on the level, Down twice, Enter.
    levelSelect->focus.focus = 0;
    sendAll(game, {press(sf::Keyboard::Enter), releaseKey(sf::Keyboard::Enter)});
    ASSERT_TRUE(levelSelect->asking);
    sendAll(game, {press(sf::Keyboard::Down), releaseKey(sf::Keyboard::Down), press(sf::Keyboard::Down),
                   releaseKey(sf::Keyboard::Down), press(sf::Keyboard::Enter), releaseKey(sf::Keyboard::Enter)});
    ASSERT_NE(game.editor(), nullptr);
    EXPECT_NE(game.editor()->title().find("level-1.level"), std::string::npos);
    // With a change the editor asks first; D leaves without saving and the select comes back.
    game.handleEvent(scripted_events::mouseMove(302, 300));
    game.handleEvent(scripted_events::mouseButton(true, 302, 300));
    game.handleEvent(scripted_events::mouseButton(false, 302, 300));
    // Just the press is sent, since it alone must bring up the question.
    sendAll(game, {press(sf::Keyboard::Escape)});
    ASSERT_NE(game.editor(), nullptr);
    EXPECT_EQ(game.editor()->question, LevelEditor::Question::Leave);
    sendAll(game, {press(sf::Keyboard::D)});
    EXPECT_EQ(game.editor(), nullptr);
    EXPECT_EQ(currentLevel, levelSelect);
}

// What the window shows is one value: the game, the editor opened from the select (which it returns to), its test
// play (the editor kept behind it, still returning to the select), the editor again, and the game on the select.
TEST(Game, TheWindowShowsOneModeAtATimeAndTheEditorFromTheSelectKeepsItsWayBackThroughATestPlay) {
    TemporaryFolder temporary;
    const ScopedVariable state("XDG_STATE_HOME", (temporary.path / "state").string());
    const ScopedVariable data("XDG_DATA_HOME", (temporary.path / "data").string());
    Game game;
    ASSERT_TRUE(std::holds_alternative<Game::Playing>(game.mode()));
    levelSelect->world = levelSelect->ownWorld;
    levelSelect->enter();
    currentLevel = levelSelect;
    game.frame(kDt);

    // The order must match the alternatives of the mode's variant, because the values are compared
    // with index() below: 0 for the game, 1 for the editor, 2 for a test play.
    enum Shown { Playing, Editing, TestPlaying };
    const struct {
        const char* name;
        std::initializer_list<sf::Event> events;
        Shown shown;
    } steps[] = {
        {"NEW LEVEL", {press(sf::Keyboard::Enter), releaseKey(sf::Keyboard::Enter)}, Editing},
        {"T", {press(sf::Keyboard::T), releaseKey(sf::Keyboard::T)}, TestPlaying},
        {"Escape from the test play", {press(sf::Keyboard::Escape), releaseKey(sf::Keyboard::Escape)}, Editing},
        {"Escape from the editor", {press(sf::Keyboard::Escape), releaseKey(sf::Keyboard::Escape)}, Playing},
    };
    // The steps build on one another: each starts in the mode the one before it left, so a wrong
    // mode stops the test there.
    for (const auto& step : steps) {
        sendAll(game, step.events);
        ASSERT_EQ(game.mode().index(), static_cast<std::size_t>(step.shown)) << step.name;
        // A test play has both a session and an editor; the game alone lacks the editor, and the
        // editor alone lacks the session.
        EXPECT_EQ(game.session() != nullptr, step.shown != Editing) << step.name;
        EXPECT_EQ(game.editor() != nullptr, step.shown != Playing) << step.name;
        EXPECT_EQ(game.testPlaying(), step.shown == TestPlaying) << step.name;
        // get_if gives null for a mode that is not the current one, so the way back is checked in
        // the two modes that carry it and skipped for the game.
        if (const auto* editing = std::get_if<Game::Editing>(&game.mode())) {
            EXPECT_TRUE(editing->returnsToSelect) << step.name;
        } else if (const auto* testPlay = std::get_if<Game::TestPlaying>(&game.mode())) {
            EXPECT_TRUE(testPlay->returnsToSelect) << step.name;
        }
    }
    EXPECT_TRUE(game.window.isOpen());
    EXPECT_EQ(currentLevel, levelSelect);
}

// Games killed while they saved left their temporary files in each of the folders the game writes; the next start
// removes those of games that have ended, and keeps the one a running game (this one) is writing and a link.
TEST(Game, AStartRemovesWhatKilledSavesLeftInTheGamesFolders) {
    TemporaryFolder temporary;
    const ScopedVariable config("XDG_CONFIG_HOME", (temporary.path / "config").string());
    const ScopedVariable state("XDG_STATE_HOME", (temporary.path / "state").string());
    const ScopedVariable data("XDG_DATA_HOME", (temporary.path / "data").string());
    // A child that ends at once supplies the id of a process that is known to be gone. It leaves
    // through _exit, so the test program's exit handlers do not run twice, and waitpid collects
    // it, as an uncollected child would still count as existing.
    const pid_t ended = ::fork();
    if (ended == 0) {
        ::_exit(0);
    }
    ::waitpid(ended, nullptr, 0);
    // The suffix names the process that was writing: a child with the id 4321 gives
    // .settings.ini.new-4321.
    const std::string endedMark = ".new-" + std::to_string(ended);
    // One leftover for each folder, the nested my-levels and recovery among them, so a folder
    // missed by the clean-up shows by name.
    const std::vector<std::filesystem::path> stale = {
        temporary.path / "config" / "pellimor" / (".settings.ini" + endedMark),
        temporary.path / "data" / "pellimor" / (".progress" + endedMark),
        temporary.path / "data" / "pellimor" / "my-levels" / (".world.pack" + endedMark),
        temporary.path / "state" / "pellimor" / (".level-1.level.hint" + endedMark),
        temporary.path / "state" / "pellimor" / "recovery" / (".level-1.level" + endedMark),
    };
    for (const std::filesystem::path& file : stale) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "half a save";
    }
    // The same kind of name with this process's own id, which is running; the id alone sets it
    // apart from the stale files. Its folder exists because a stale file was put there above.
    const std::filesystem::path live =
        temporary.path / "data" / "pellimor" / (".bests" + std::string(".new-") + std::to_string(::getpid()));
    std::ofstream(live) << "being written";
    // The link carries the ended process's mark, so its name alone would have it removed; being a
    // link is what must keep it.
    const std::filesystem::path link = temporary.path / "data" / "pellimor" / (".replay" + endedMark);
    std::filesystem::create_symlink(live, link);

    // Building the game is enough to clean up; no frame is run.
    Game game;
    for (const std::filesystem::path& file : stale) {
        EXPECT_FALSE(std::filesystem::exists(file)) << file;
    }
    EXPECT_TRUE(std::filesystem::exists(live));
    // is_symlink looks at the link itself and not at what it points to, so this and the check
    // above cover the link and its target separately.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}

}  // namespace
