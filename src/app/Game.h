#pragma once

#include "app/CommandLine.h"
#include "app/FramePacing.h"
#include "app/Gamepad.h"
#include "core/Input.h"
#include "core/SimulationStep.h"
#include "core/ViewGeometry.h"
#include "editor/LevelEditor.h"
#include "play/PlayChoice.h"
#include "session/SavedGame.h"
#include "session/Session.h"
#include "settings/Settings.h"
#include "share/ExportCard.h"
#include "share/GetWorldsScreen.h"
#include "share/WorldCard.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

// The game as the player meets it: the window, the keyboard, the mouse and the gamepads, and the frame that turns
// measured time into the session's simulation steps. The entry point and the tests share it: they feed it events
// and run frames with a frame time; only the entry point adds the real clock.
class Game {
public:
    static constexpr unsigned kWindowWidth = static_cast<unsigned>(ViewGeometry::kViewWidth);
    static constexpr unsigned kWindowHeight = static_cast<unsigned>(ViewGeometry::kViewHeight);
    static constexpr unsigned kBitsPerPixel = 32;
    static constexpr const char* kTitle = "Pellimor SFML";

    // Start-up: the window, then the session with its sound board and screens; the main menu is current. The
    // options choose the level image and whether the window starts in fullscreen (`--fullscreen` wins over the
    // settings for this run). With a file to edit the window shows the level editor instead, and no session is
    // built. The settings are written to `settingsPath` when the options screen closes; an empty
    // path keeps them for this run only.
    explicit Game(const CommandLine::Options& options = CommandLine::Options(), const Settings& settings = Settings(),
                  std::string settingsPath = "");
    // Shutdown: the session, and the window last.
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Turns one window event into the input record (or closes the window, or switches fullscreen with F11). Keys
    // and gamepad buttons become the actions the bindings give them, and the menus' presses.
    void handleEvent(const sf::Event& event);
    // One frame of `dt` measured seconds. The world advances in whole simulation steps of `kStep`: the frame time,
    // scaled by the game speed of the settings, is added to an accumulator and each whole step in it runs a step of
    // the session; what is left waits for the next frame. Then the frame is drawn, the moving things that part of
    // the way through the last step, unless `draw` is false (a run that only needs the outcome draws now and then).
    void frame(float dt, bool draw = true);
    // Draws the current screen as a frame does and gives the picture the window shows, window-sized; the window then
    // shows it too. Runs no step.
    sf::Image picture();

    // Every rule of the game sees the same step, whatever the frame rate: a stall or a slow monitor can no longer
    // move a sprite through a floor in one go.
    static constexpr double kStepSeconds = SimulationStep::kSeconds;
    static constexpr float kStep = Session::kStep;
    // A longer frame (a stall, a dragged window) counts as this long: afterwards the world goes on from where it
    // was instead of jumping ahead.
    static constexpr float kMaxFrameTime = 0.25f;

    // Opens the 1024 x 768 window, or a fullscreen window at the desktop's size; the screens draw the same
    // 1024 x 768 picture into either (see Letterbox). A paced game's new window is paced as the old one was.
    void setFullscreen(bool on);

    // From now on the window's frames keep time with the display as the settings' frame pacing says, through every
    // new window and every change on the options screen (or the editor's settings, while it is shown); a game that
    // is not paced, the default, shows each frame as soon as it is drawn. Only a game played in real time is paced:
    // the tests, a fast replay and the pictures must not wait for the display.
    void setPaced(bool on);
    // What the window was last told (nothing while the game is not paced).
    FramePacing::Plan pacing() const { return pacingPlan; }

    // Where a test play's level is written: the editor's document as it stands, under the state folder.
    static constexpr const char* kTestPlayFile = "test-play.level";

    sf::RenderWindow window;  // created first, destroyed last

    // What the window shows: the game, the level editor (`--edit`, or a level of the player's own from the level
    // select, which it then returns to), or the editor's test play, a game on the edited level with the editor kept
    // behind it. Each holds what it shows, and nothing else exists.
    struct Playing {
        std::unique_ptr<Session> session;
    };
    struct Editing {
        std::unique_ptr<LevelEditor> editor;
        bool returnsToSelect = false;  // opened from the level select: its end builds the game again there
    };
    struct TestPlaying {
        std::unique_ptr<LevelEditor> editor;
        std::unique_ptr<Session> session;  // destroyed before the editor
        bool returnsToSelect = false;
    };
    // The "get worlds" screen, from the level select, which its end builds again (with the worlds it installed).
    struct Getting {
        std::unique_ptr<GetWorldsScreen> screen;
    };
    // A world file's card, before any game is built: the session comes once the player is done with it, so that
    // its level select lists the world just installed.
    struct Carding {
        std::unique_ptr<WorldCard> card;
    };
    // The level select's export: its card in the window, the game kept behind it as the select left it.
    struct Exporting {
        std::unique_ptr<Session> session;  // not stepped, not shown; back to Playing as the card ends
        std::unique_ptr<ExportCard> card;
    };
    using Mode = std::variant<Playing, Editing, TestPlaying, Getting, Carding, Exporting>;
    const Mode& mode() const { return shown; }

    // The game being played in the window (also in a test play); null while editing.
    Session* session() const;
    // The level editor, while it is shown or its test play runs; else null.
    LevelEditor* editor() const;

    // Called after the game builds its session anew, coming back from the editor to the level select: what the
    // entry point hooked to the first session (the best runs) is hooked again. Empty: nothing.
    std::function<void()> sessionRebuilt;

    // The editor's test play is running: a session on the edited level, with the editor kept behind it.
    bool testPlaying() const { return std::holds_alternative<TestPlaying>(shown); }

    // False while a replay plays: the keyboard and the mouse are not read, only the window's close button.
    bool liveInput = true;
    bool fullscreen = false;

    std::string settingsPath;  // where the options screen's changes are kept; empty: nowhere
    // Writes the session's settings to `settingsPath`, unless a replay is playing or there is no path; a failure is
    // one line on standard error and the game goes on.
    void saveSettings();

private:
    // The editor's share of handleEvent and frame: its events with the mouse in the picture's pixels, its update
    // and its picture, and the window's title and close as it asks.
    // Escape and the close button during a test play, which lead back to the editor; false for other events.
    bool handleTestPlayEvent(const sf::Event& event);
    void handleEditorEvent(sf::Event event);
    void editorFrame(float dt, bool draw);
    void drawEditor();
    // The editor's test play: its level written to the state folder and a game on it, straight in the level with
    // the hero where the editor asked; and its end, back to the editor as it was.
    void startTestPlay(const LevelEditor::TestPlay& asked);
    void endTestPlay();
    // The test play's game has left the level (its end, a game over, the pause menu's quit).
    bool testPlayOver() const;
    // The level select's EDIT and NEW LEVEL: the session gives way to the editor on the level, and the editor's
    // end builds the session again, on the select's own world.
    void openEditorFromSelect(const PlayChoice& choice);
    void backToSelect();
    // The level select's GET WORLDS: the session gives way to the screen, on the settings' indexes; the keys, the
    // mouse and the gamepads drive it, and its end builds the session again at the select.
    void openGetWorlds();
    // A choice of the level select that leaves the game for another screen (the editor, GET WORLDS, an export),
    // and that screen opened.
    static bool opensAnotherScreen(const PlayChoice& chosen);
    void openFromSelect(const PlayChoice& chosen);
    void handleGetWorldsEvent(const sf::Event& event);
    // The window's own events: closed, or resized (the view follows, and the picture is letterboxed in it).
    void handleWindowEvent(const sf::Event& event);
    // A world file's card, or the card of an export, takes every event but the window's own.
    void handleCardEvent(const sf::Event& event);
    void getWorldsFrame(float dt, bool draw);
    // The world card's end: the game is built, on the level select of the world installed if there is one.
    void leaveCard();
    void cardFrame(bool draw);
    // The level select's EXPORT: the card over the game, and back to the select as it ends.
    void startExport(const PlayChoice& choice);
    void exportFrame(bool draw);
    LevelEditor::Folders editorFolders() const;
    // The options screen's window and settings file are the game's.
    void hookOptions();
    // The player's own game keeps itself for "save and quit", and its title offers "continue" while a saved game
    // that this game can play waits in the state folder (a damaged or outdated one is set aside here).
    void keepPlayersGame();
    // "save and quit": the game as it stands into the state folder, then the title. A file that cannot be written
    // is one line on standard error, and the game stays paused as it was.
    void saveAndQuit();
    // "continue": a new game from start-up, played undrawn to the saved step and handed over paused there; the file
    // is removed once the game is back. One that does not come back is set aside, and the title shows as at start.
    void continueSavedGame();
    std::optional<SavedGame> readSavedGame();

    // The settings the pacing follows: the game's, or the editor's.
    const Settings& shownSettings() const;
    // Tells the window the pacing's plan for the display it is on.
    void applyPacing();

    void handleKey(int code, bool pressed);
    void handleGamepad(const sf::Event& event);
    void pressMenuKey(int code);
    // Sets the slots of the actions bound to the key.
    void handleKeyboardActions(int code, bool pressed);
    // Stamps the press of an action that acts once per press (the pause, the restart).
    void pressAction(int action);
    bool keyboardHolds(int action) const;
    // Sets the slots of the actions the gamepads hold now; only a change is passed on, so that a stick that
    // wobbles is not a press again (the pause).
    void updatePadActions();

    Mode shown;                         // see mode()
    Gamepad pads[sf::Joystick::Count];  // by joystick number
    double unsimulated = 0.0;           // measured seconds not yet run as steps
    std::string shownTitle;             // the window's title as last set
    Settings startSettings;             // the settings the game started with, for a test play's game
    std::string levelToPlay;            // the level the session was built on, to build it again
    bool paced = false;                 // see setPaced
    bool keepsGame = false;             // the session is the player's own game (see keepPlayersGame)
    Settings::FramePacing pacedMode = Settings::FramePacing::Off;  // the mode the window was last told
    FramePacing::Plan pacingPlan;                                  // and what it was told
};
