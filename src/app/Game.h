#pragma once

#include "app/CommandLine.h"
#include "app/Gamepad.h"
#include "core/Input.h"
#include "core/SimulationStep.h"
#include "core/ViewGeometry.h"
#include "replay/Replay.h"
#include "replay/ReplayRecorder.h"
#include "replay/StepHook.h"
#include "settings/Settings.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include <functional>
#include <memory>
#include <optional>

class Level;

// Everything that lives for the whole run: the window, the input record, the managers, the seven screens and the
// dispatcher. The entry point and the tests share it: they feed it events and run frames with a frame time; only
// the entry point adds the real clock.
class Game {
public:
    static constexpr unsigned kWindowWidth = static_cast<unsigned>(ViewGeometry::kViewWidth);
    static constexpr unsigned kWindowHeight = static_cast<unsigned>(ViewGeometry::kViewHeight);
    static constexpr unsigned kBitsPerPixel = 32;
    static constexpr const char* kTitle = "Pellimor SFML";

    // Start-up, in the fixed order: window, input, managers, screens, dispatcher; the main menu is current. The
    // options choose the level image and whether the window starts in fullscreen (`--fullscreen` wins over the
    // settings for this run). The settings are written to `settingsPath` when the options screen closes; an empty
    // path keeps them for this run only.
    // A game without a window and without sound plays by the same rules: how a stored run is checked.
    enum class Display { Window, None };
    explicit Game(const CommandLine::Options& options = CommandLine::Options(), const Settings& settings = Settings(),
                  std::string settingsPath = "", Display display = Display::Window);
    // Shutdown, in the fixed order: screens, managers, dispatcher, and the window last.
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Turns one window event into the input record (or closes the window, or switches fullscreen with F11). Keys
    // and gamepad buttons become the actions the bindings give them, and the menus' presses.
    void handleEvent(const sf::Event& event);
    // One frame of `dt` measured seconds. The world advances in whole simulation steps of `kStep`: the frame time
    // is added to an accumulator and each whole step in it runs the current screen's input and update (0 while
    // the game is paused); what is left waits for the next frame. Then the frame is drawn, unless `draw` is false
    // (a run that only needs the outcome draws now and then).
    void frame(float dt, bool draw = true);
    // Draws the current screen as a frame does and gives the picture the window shows, window-sized; the window then
    // shows it too. Runs no step.
    sf::Image picture();

    // Every rule of the game sees the same step, whatever the frame rate: a stall or a slow monitor can no longer
    // move a sprite through a floor in one go.
    static constexpr double kStepSeconds = SimulationStep::kSeconds;
    static constexpr float kStep = static_cast<float>(kStepSeconds);
    // A longer frame (a stall, a dragged window) counts as this long: afterwards the world goes on from where it
    // was instead of jumping ahead.
    static constexpr float kMaxFrameTime = 0.25f;

    // Opens the 1024 x 768 window, or a fullscreen window at the desktop's size; the screens draw the same
    // 1024 x 768 picture into either (see Letterbox).
    void setFullscreen(bool on);

    // The screen, score, coins, lives and level clock of the game as it is now: how a recording ends, and what a
    // playback is compared with.
    static Replay::Outcome outcome();

    sf::RenderWindow window;  // created first, destroyed last
    Input input;
    std::unique_ptr<Level> dispatcher;

    // Watches or drives the input around every step (a replay being recorded or played); not owned.
    StepHook* stepHook = nullptr;
    // False while a replay plays: the keyboard and the mouse are not read, only the window's close button.
    bool liveInput = true;
    std::uint64_t stepsRun = 0;  // simulation steps since start-up

    bool fullscreen = false;

    Settings settings;         // what the options screen shows and changes; the bindings act at once
    std::string settingsPath;  // where the options screen's changes are kept; empty: nowhere
    // Writes the settings to `settingsPath`, unless a replay is playing or there is no path; a failure is one line
    // on standard error and the game goes on.
    void saveSettings();

    // A time attack's run ended at the pole in `runSteps` steps; `replay` is the run as a replay that starts at
    // start-up (the title, the time attack's button, then the attempt), so it can be checked and played on its
    // own. Gives true when the run became the best; set by the entry point, which keeps the bests.
    std::function<bool(std::uint64_t runSteps, const Replay& replay)> keepRun;
    // The menu presses that take a game from start-up into a time attack: the first steps of every run's replay.
    static std::vector<Replay::Step> timeAttackOpening();

private:
    // One simulation step of the current screen.
    void step();
    void handleKey(int code, bool pressed);
    void handleGamepad(const sf::Event& event);
    void pressMenuKey(int code);
    // Sets the slots of the actions bound to the key.
    void handleKeyboardActions(int code, bool pressed);
    bool keyboardHolds(int action) const;
    // Sets the slots of the actions the gamepads hold now; only a change is passed on, so that a stick that
    // wobbles does not set again a press that a reader consumed (the pause).
    void updatePadActions();
    // After every step: the menu presses and the pressed key no screen took are dropped.
    void dropUntakenPresses();
    // After every step: records a time attack's attempt, and hands a finished run on.
    void followTimeAttack();
    // The step of the attempt's replay that the game's step is.
    std::uint64_t attemptStep() const;

    Gamepad pads[sf::Joystick::Count];      // by joystick number
    double unsimulated = 0.0;               // measured seconds not yet run as steps
    bool padChoseBefore = false;            // the gamepad's choose as the step before saw it
    std::string levelHash;                  // of the level played, for the runs' replays
    std::optional<ReplayRecorder> attempt;  // the time attack's attempt being played, as its replay's steps
    std::uint64_t attemptFirstStep = 0;     // the game's step that is the attempt's first
};
