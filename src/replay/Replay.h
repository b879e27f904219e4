#pragma once

#include "core/Assists.h"
#include "core/SimulationStep.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

struct Input;

// A recorded game: the input the game read at every simulation step, kept as the steps at which something changed.
// The text format, version 2:
//
//     pellimor-replay 2
//     step 1/240
//     level 0123456789abcdef            a hash of the level file the game was played on
//     level 89abcdef01234567            version 3: each level the game went on to, in the order it came
//     speed 70                           optional: the game speed it was played at, in percent, for information
//     120 right=1 up=1                   from step 120 on: Right and Up held
//     121 up=0 mouse=400,510 button=1      (choose=1: a gamepad's south button or Start held)
//     130 menu-down=1                      a menu press: menu-up, -down, -left, -right, -choose or -back
//     end 5400 screen=main-game score=200 coins=1 lives=3 clock=389.917
//
// Each change line names only the fields that changed since the step before; step numbers increase. A press is a
// field set: `escape=1` and `reload=1` press the pause and the restart action in that step (each repeat of a held
// key again) and hold the slot until `=0`; a menu press is for its step alone. The fields are the
// game's actions (`up` is the jump, whatever key the player bound to it) and the menus' presses, never keys, so a
// replay plays the same under any bindings. The end line gives the number of steps and the
// outcome the recording ended with, which a playback compares against. The steps are the same at any game speed, so
// a replay plays back the same whatever speed it was played at or is watched at.
//
// Version 1 is the same without the speed line, which its readers would refuse: a replay that names no speed is
// written as version 1, so that the games before the speed line still read it. A replay of a game that went from
// its first level on to others (a world played through) names every level it passed through, one level line each:
// that is version 3, and a replay of one level is still written as version 1 or 2.
//
// Version 4 adds the player's assists to the change lines, from the step they rule on: `invincible=1`,
// `endless-lives=1`, `ledge-grace=6` and `landing-grace=6` (steps, 0 to Assists::kMaxGraceSteps); every replay
// starts with none, as designed. A replay that ever has one on is written as version 4, as is one in which the
// rewind action is held (`rewind=1`, let go with `rewind=0`).
class Replay {
public:
    static constexpr int kVersion = 4;  // the newest this game reads
    static constexpr int kVersionWithAssists = 4;
    static constexpr int kVersionWithRewind = 4;
    static constexpr int kVersionWithLevels = 3;
    static constexpr int kVersionWithSpeed = 2;
    static constexpr int kVersionWithoutSpeed = 1;
    static constexpr const char* kMagic = "pellimor-replay";
    // The step rate as the header names it: "1/" and the steps per second.
    static std::string stepText();
    // Four hours of play; longer files are refused as absurd, and a recording stops there.
    static constexpr std::uint64_t kMaxSteps = std::uint64_t{SimulationStep::kStepsPerSecond} * 60 * 60 * 4;
    static constexpr int kMaxCoordinate = 100000;  // mouse positions in window pixels, either way
    static constexpr std::size_t kMaxLineLength = 256;
    // The longest replay file read: four hours of a player's changes are a few MB; a file past this is refused
    // before it is read, as is anything but a plain file (a named pipe, a device).
    static constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;
    // The longest level file hashed: the longest level file the game reads (LevelFile's bound for an image).
    static constexpr std::size_t kMaxLevelFileBytes = 16 * 1024 * 1024;

    enum class Field {
        Left,
        Right,
        Up,
        Down,
        Escape,
        Reload,
        Mouse,
        Button,
        Choose,
        MenuUp,
        MenuDown,
        MenuLeft,
        MenuRight,
        MenuChoose,
        MenuBack,
        Invincible,  // the assists, which no input record holds (version 4)
        EndlessLives,
        LedgeGrace,
        LandingGrace,
        Rewind,
    };

    struct Change {
        Field field;
        int value = 0;  // 0 or 1; for Mouse the x position
        int y = 0;      // for Mouse only
    };

    struct Step {
        std::uint64_t step = 0;
        std::vector<Change> changes;
    };

    // What the game showed when the recording ended.
    struct Outcome {
        std::string screen;
        int score = 0;
        int coins = 0;
        int lives = 0;
        float clock = 0.f;

        bool operator==(const Outcome& other) const;
        bool operator!=(const Outcome& other) const { return !(*this == other); }
    };

    // Reads a whole file; on failure the result's `error` says what is wrong, with the line number, and `line` and
    // `reason` give the two apart for a reader that counts the lines its own way.
    struct ReadResult;
    static ReadResult read(std::istream& in);
    void write(std::ostream& out) const;

    // The changes between two input records as the game reads them; empty when nothing it reads changed.
    static std::vector<Change> differences(const Input& before, const Input& after);
    static void apply(const std::vector<Change>& changes, Input& input);
    // The same for the assists: the changes between two (appended to `changes`), and putting them in place.
    static void assistDifferences(const Assists& before, const Assists& after, std::vector<Change>& changes);
    static void applyAssists(const std::vector<Change>& changes, Assists& assists);
    // True when some step changes an assist.
    bool hasAssists() const;
    // The outcome as one line of text, in the format of the end line.
    static std::string describe(const Outcome& outcome);

    // A hash of a file's bytes as 16 hex digits; empty when the file cannot be read.
    static std::string hashFile(const std::string& path);
    // Reads the replay file at `path` and checks that it was recorded on the level image at `levelPath`; on failure
    // the error is one line that names the file.
    static ReadResult load(const std::string& path, const std::string& levelPath);
    // Why this replay cannot be played on the level image at `levelPath`; empty when it can.
    std::string levelMismatch(const std::string& levelPath) const;

    std::string levelHash;
    // The levels the game went on to after the first, in the order it came to them (no level twice in a row).
    std::vector<std::string> laterLevels;
    std::optional<int> gameSpeed;  // percent, 1 to 100; none when the file does not say
    std::vector<Step> steps;
    std::uint64_t stepCount = 0;
    Outcome outcome;
};

struct Replay::ReadResult {
    std::optional<Replay> replay;
    std::string error;   // the whole message: "line 12: \"up=2\" must be 0 or 1"
    int line = 0;        // the line of the file at fault, counting from 1; 0 when no line is (a file not opened)
    std::string reason;  // what is wrong on that line, without the line number
};
