#pragma once

#include "core/GameMemory.h"
#include "core/Input.h"
#include "core/Presses.h"
#include "core/SimulationStep.h"
#include "play/PlayChoice.h"
#include "replay/Replay.h"
#include "replay/StepHook.h"
#include "session/BestRunCheck.h"
#include "session/GameSnapshot.h"
#include "session/RewindHistory.h"
#include "session/SavedGame.h"
#include "settings/Settings.h"
#include "timeattack/GhostPath.h"
#include "timeattack/PersonalBests.h"
#include "timeattack/TimeAttackRecorder.h"
#include "world/Progress.h"
#include "world/WorldRun.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GameFont;
class Level;
class ReplayPlayer;
class ReplayRecorder;

// One game of Pellimor from start-up: the managers, the ten screens and the dispatcher, the input record, the
// settings the screens read, and the step that runs the current screen. It plays the level it is given with or
// without a window to draw into: the game hands it the window and its steps; a check of a stored run, the level
// solver, the benchmark and the tests drive one without a window.
//
// The screens and managers are the game's globals, which are its thread's: one session exists at a time on a
// thread, and others may run beside it on other threads. It builds them and the shared values at construction and
// takes them all down at destruction, leaving every global of its thread null.
//
// Every session, shown or not, heard or not, lives in a game memory of its own (GameMemory): everything it builds is
// allocated there, so the whole game can be copied in memory (`snapshot`) and put back (`restore`). What is the
// process's stays outside it and is never put back: the window it is handed, the sound board with the music's
// player and every voice (the game keeps where its music stands as plain values, and `afterRestore` puts the
// player there), the decoded pictures, and the graphics library's own state. Two rules keep that sound:
// - the game never holds a block of the heap: what its owner hands into it from outside (a hook, a best's path) is
//   handed in under `Inside`, and what the process keeps is copied out, never moved out of the game's strings;
// - nothing of the graphics library that belongs to the process (a texture's name, a font page's texture) is made
//   or let go by the game after it may be copied: the pictures are the texture cache's, the font is the session's
//   outside its memory with every glyph any screen can draw made while the session is built (GameFont), and the
//   driver's own calls run outside (OutsideGraphics).
class Session {
    // Declared first, so built before every other field: they, and everything the session builds, live in it.
    struct OwnMemory {
        OwnMemory();
        std::unique_ptr<GameMemory> memory;
        std::optional<GameMemory::Use> building;  // the thread allocates in it until the constructor ends
        std::uint64_t serial = 0;                 // told apart from every other session of the run, by number
    };
    OwnMemory own;

public:
    enum class Sound { On, Off };
    static constexpr float kStep = static_cast<float>(SimulationStep::kSeconds);

    // `window` is where the screens draw, and must outlive the session; null for a session that is never shown (it
    // then keeps a window of its own that is never opened). `levelFile` is the level image every level reset reads.
    // Without sound, or with sound on a machine without a sound device, no sound board is built: no rule listens to
    // one. `progress` is how a shown session treats the player's progress from its first reading on: a game played
    // back, or a level being made, only reads it (a session never shown always does).
    Session(sf::RenderWindow* window, const std::string& levelFile, const Settings& settings = Settings(),
            Sound sound = Sound::Off, Progress::Access progress = Progress::Access::Keep);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // While one lives, what the process keeps for its games (the decoded pictures, the levels read) stays when the
    // last session ends: a game built anew right after another on the same thread (a continue) finds it still there.
    // To be let go while the window the pictures were made for is still open.
    class KeepShared {
    public:
        KeepShared();
        ~KeepShared();
        KeepShared(const KeepShared&) = delete;
        KeepShared& operator=(const KeepShared&) = delete;
    };

    // One simulation step of the current screen: the step hooks before, the screen's input and update (with no time
    // while the game is paused), then the presses no screen took are dropped, what the player chose is acted on,
    // and the hooks after. As it begins, what is drawn between steps notes where it stands. Gives what the player
    // chose in the step: a level to play or a time attack has started by then (its stored best checked first, with
    // no screen's method under way); an edit, a new level or a quit is the game's to act on.
    PlayChoice step();
    // Steps while `player` has steps to give and `done`, when given, says false after a step. Gives the steps run.
    std::uint64_t playBack(ReplayPlayer& player, const std::function<bool()>& done = {});
    // Draws the current screen into the window (the session's own window draws nowhere) and shows it. The frame
    // lies `intoLastStep` through the last step (0 where it began, 1 where it ended): with smooth motion on, what
    // moves is drawn that part of the way; off, every frame shows the last step as it ended.
    void render(float intoLastStep = 1.f);
    // Draws the current screen as the last step left it, without showing it: the picture of a whole step.
    void drawFrame();

    // Rewind: while the rewind action is held in a level of the main game (never in a time attack), each step goes
    // one step back instead of on, down to the oldest step the history keeps (RewindHistory: 30 s at most, and never
    // before the level was entered); let go, the game plays on from there. Only a session that can snapshot keeps a
    // history, and only while `keepsHistory` and the rewind setting are on; it is dropped when the game leaves the
    // level's play (the title, the select, the end screens, another level).
    bool keepsHistory = true;
    // The history of the level played, or null.
    const RewindHistory* history() const { return rewindHistory; }
    // The last step went back, and the frame is drawn going back.
    bool rewinding() const { return drawn != Drawn::Forward; }

    // True for a session in a game memory of its own: every session.
    bool canSnapshot() const { return own.memory != nullptr; }
    // Copies the whole game into `into` (reusing its buffers): the game memory's used bytes, the thread's names and
    // the session's fields. Between steps (or frames), on the session's own thread.
    void snapshot(GameSnapshot& into) const;
    GameSnapshot snapshot() const;
    // Puts the game back as `from`, taken from this session, holds it: every screen, sprite, value and the step
    // count, so the next steps are those that followed the snapshot. What was handed to the session from outside
    // stays as it is now: the window and the step hook. What is heard is not touched (so that a run of restores,
    // a step at a time, stays cheap): call `afterRestore` once the game stands where it will go on from.
    void restore(const GameSnapshot& from);
    // Puts what is heard where the restored game says: the music's track, its place from the steps it has played
    // (around its length when it loops) and whether it is held, at the volumes of the restored settings; every
    // effect still sounding is stopped. Nothing for a session without sound. Up to a few tens of milliseconds
    // when the music must move, nothing when it stands where it should already.
    void afterRestore();
    // The bytes of the session's game memory in use: what every snapshot copies.
    std::size_t memoryBytes() const { return own.memory->usedBytes(); }

    // While one lives, the thread allocates in the session's memory: for whatever the game's owner hands into the
    // game from outside its steps (a hook that is kept, a best's ghost path, a screen it sets up), so that the game
    // never holds a block of the heap that a restore could leave it freeing twice.
    class Inside {
    public:
        explicit Inside(const Session& session) : use(*session.own.memory) {}

    private:
        GameMemory::Use use;
    };

    // The screen, score, coins, lives and level clock of the game as it stands: how a recording ends, and what a
    // playback is compared with.
    static Replay::Outcome outcome();
    // The hero is in the level and has touched the pole: its first touch starts the flag's slide, and his level end
    // comes at its foot. What ends a solver's search and a time attack's run.
    static bool heroTouchedPole();
    // The menu presses that take a game from start-up into a time attack: the first steps of every run's replay.
    static std::vector<Replay::Step> timeAttackOpening();

    Input input;
    Presses presses{input};  // what the screens took of this step's presses
    Settings settings;       // what the options screen shows and changes; the bindings act at once
    // Watches or drives the input around every step (a replay being recorded or played); not owned.
    StepHook* stepHook = nullptr;
    std::uint64_t stepsRun = 0;  // simulation steps since start-up
    std::unique_ptr<Level> dispatcher;
    // Records the time attack's attempts; its `keepRun` is where a finished run goes.
    std::optional<TimeAttackRecorder> timeAttack;
    // The levels the player has finished, read from the data folder at start-up; the level select shows it, and the
    // session marks a level finished in it.
    std::unique_ptr<Progress> progress;

    // How a stored best of a level chosen in the select is checked before its time attack starts: by playing it in a
    // game of its own, from the step's end, with no screen's method under way.
    std::function<BestRunCheck::Result(const std::string& levelFile, std::uint64_t runSteps, const Replay& replay)>
        checkBest = &BestRunCheck::check;

    // From the first step on, the session keeps what "save and quit" needs: the player's own game does, from its
    // start-up; a game played back, the editor's test play and the games without a window keep nothing.
    void keepForLater();
    // From now on the session keeps nothing for later: a game set in place by other means than its input (a test
    // that starts it in the level) is no longer what its recording would play, and "save and quit" is not offered.
    void keepNothingForLater();
    // The game as it stands, as a saved game: the recording since start-up, the assists it began with, and the
    // outcome and the hero's position at this step. Empty without keepForLater, or once the recording is full.
    std::optional<SavedGame> saveForLater() const;
    // Plays `saved` on a session just built, before its first step: undrawn and unheard, step by step up to the
    // saved step, then checks the outcome and the hero's position against the file's. Empty when the game now
    // stands as it was saved; otherwise why not, in a few words (the game is then no use: build another).
    std::string catchUp(const SavedGame& saved);

    // "start game" plays `world` level after level from now on; without it, the session's one level is played alone.
    void playWorld(World world);
    // Why the game had to stop: it went on to a level the replay driving it never went to. Empty while it can go on.
    const std::string& levelRefusal() const { return refusal; }

private:
    // How the last step leaves the frame to draw: forward through it, back through it (the game stands a step past
    // where it went back to, so that what moves is drawn from there back to it), or held where it went back to.
    enum class Drawn { Forward, Back, Held };

    // The game's part of a step: every screen's input and update, and what the player chose acted on.
    PlayChoice advance();
    // The step when the rewind action is held: one step back, if the history has one.
    void stepBack();
    // The step otherwise: on from where the game stands, kept in the history while a level is played.
    PlayChoice stepOn();
    // Puts the game at `position` of the history: its copy before it, and the steps from there played again. What
    // comes from outside the game stays as it is now: the input, the settings, the step count and the hooks.
    void goBackTo(std::uint64_t position);
    // Starts a history as a level's play begins, and drops it once the game has left it.
    void followLevelPlay();
    void dropHistory();
    bool rewindHeld() const;
    // Every screen and manager lives in the game's memory: none was put in from outside, so the game can be copied.
    bool builtInItsMemory() const;
    // The game can be copied: built in its memory, and no text has drawn a glyph its font did not have.
    bool copyable() const;
    // Puts the game's memory and fields back as `from` holds them, keeping what was handed to the session.
    void putBack(const GameSnapshot& from);

    // After every step: the presses no screen took are dropped, and the record is for the next step.
    void dropUntakenPresses();
    // What the title or the level select chose in the step, taken from it: each choice is given once.
    PlayChoice takeChoice();
    // A level to play or a time attack starts: from the title, or the level chosen in the level select.
    void actOn(const PlayChoice& choice);
    // Every screen takes its presses from the session's one ledger, so a press one screen took is gone for all.
    void handPressesToScreens();
    // Makes the shown window's graphics context current, outside the game's memory, before the game draws.
    void activateWindow();
    // Tells the step hook when the game has gone on to another level.
    void noteLevelEntered();
    // Makes the time attack's recording, best and ghost those of `levelFile`. The level the session was started
    // with keeps what the game gave it; any other level's best is read and checked here, by playing it through
    // the rules in a game of its own, and kept for the player's own play only.
    void prepareTimeAttack(const std::string& levelFile);

    // What the game gave the session's own level's time attack, kept while another level's runs.
    struct HomeTimeAttack {
        std::function<bool(std::uint64_t runSteps, const Replay& replay)> keepRun;
        std::optional<std::uint64_t> bestSteps;
        GhostPath bestPath;
    };

    std::optional<WorldRun> titleRun;
    std::optional<WorldRun> selectRun;
    std::string enteredLevel;     // the level the step hook last heard of
    std::string timeAttackLevel;  // the level `timeAttack` records
    HomeTimeAttack home;
    std::optional<PersonalBests> levelBests;  // the best of a level chosen in the select, while its time attack runs
    std::string refusal;
    // What "save and quit" keeps (see keepForLater), grown outside the game's memory as a step hook's recording is.
    std::unique_ptr<ReplayRecorder> forLater;
    Assists assistsAtStart;  // the assists in force when `forLater` began

    std::unique_ptr<GameFont> lettering;              // every screen's font, built before them and gone after
    std::unique_ptr<sf::RenderWindow> unshownWindow;  // when no window was given
    sf::RenderWindow* window;
    bool padChoseBefore = false;             // the gamepad's choose as the step before saw it
    RewindHistory* rewindHistory = nullptr;  // owned; in the heap, and kept as it is when the game is put back
    Drawn drawn = Drawn::Forward;
};
