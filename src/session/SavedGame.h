#pragma once

#include "core/Assists.h"
#include "replay/Replay.h"

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

// A game the player stopped with "save and quit", kept in the state folder until "continue" takes it up again.
//
// A game's memory cannot go to a file: the addresses in it differ from one run of the program to the next. The game
// is exact to the step, so the saved game is a recording instead, and continuing plays it again, undrawn and
// unheard, up to the step it was saved at. The recording runs from start-up, not from the entry into the level: the
// hero, the shared timer and every wait carry into a level more than its lives, score, coins and form, and a game
// rebuilt from a list of such facts would be near the saved one but not equal to it step for step. The price is a
// continue that grows with the game: the shipped level played to its last clock second (48,484 steps from start-up)
// is back in about 70 ms, within the 100 ms asked (`./bench.sh` measures it), and the whole world played through
// (95,091 steps) takes about 140 ms.
//
// The text format, version 1:
//
//     pellimor-saved-game 1
//     rules 1                                  the rules the recording plays true under
//     assists invincible=0 endless=0 ledge=0 landing=0    the assists in force at start-up
//     hero 1234.5 572                          the hero's position at the saved step, in level pixels
//     pellimor-replay 3                        from here, the recording (see Replay), whose level lines are the
//     ...                                      hashes of every level played and whose end line is the outcome at
//     end 5400 screen=main-game ...            the saved step, which a continue checks before it hands over
//
// A file of another version or other rules, a damaged one, or one whose levels have changed is set aside beside
// itself with one line of explanation, never played.
class SavedGame {
public:
    static constexpr const char* kMagic = "pellimor-saved-game";
    static constexpr int kVersion = 1;
    // Raised with every change to a rule of the game: a recording made under other rules does not play true.
    static constexpr int kRulesVersion = 1;
    static constexpr const char* kFileName = "saved-game";
    static constexpr const char* kAsideSuffix = ".damaged";
    static constexpr int kHeaderLines = 4;
    // The recording is the longest replay; the lines above it add a few hundred bytes at most.
    static constexpr std::size_t kMaxFileBytes = Replay::kMaxFileBytes + 1024;
    // A hero's position further out than this along either axis is no position in any level.
    static constexpr float kMaxPosition = 1.0e6f;

    // `$XDG_STATE_HOME/pellimor/saved-game`; empty when there is no state folder (HOME not set).
    static std::string defaultPath();

    std::string text() const;

    struct ReadResult;
    // Reads a whole file's bytes; the error, when there is one, names the line and quotes at most an excerpt.
    static ReadResult parse(const std::string& bytes);
    // Reads the file at `path`: nothing there gives none, quietly. Anything but a plain file (a link, a folder, a
    // named pipe), a file that cannot be read, one of another version or rules, and one that names a level
    // `knownLevel` does not know (by its hash) is set aside beside itself, with one line to `log`.
    static std::optional<SavedGame> load(const std::string& path,
                                         const std::function<bool(const std::string& levelHash)>& knownLevel,
                                         std::ostream& log);
    // Renames what stands at `path` (a link itself, never what it names) to the first free name of it and
    // kAsideSuffix, then `-2`, `-3`, ...; one line to `log` says why and where it went. False when it cannot be.
    static bool setAside(const std::string& path, const std::string& why, std::ostream& log);

    Assists assists;  // in force when the recording began
    float heroX = 0.f;
    float heroY = 0.f;
    Replay recording;  // from start-up to the saved step; its outcome is the game's at that step
};

struct SavedGame::ReadResult {
    std::optional<SavedGame> game;
    std::string error;  // "line 3: ..."; empty when read
};
