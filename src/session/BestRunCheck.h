#pragma once

#include "replay/Replay.h"
#include "timeattack/GhostPath.h"

#include <cstdint>
#include <string>

// Checks a stored time-attack run by playing its replay through the game's own rules, in a game of its own that
// has no window and no sound, and gives the path of its hero for the ghost. The game's names are each thread's own:
// the check's game is played on a thread of its own while the caller waits, so a game on the caller's thread (the
// player's, at the level select) is left as it was.
class BestRunCheck {
public:
    struct Result {
        std::string problem;  // empty when the run reaches the pole in exactly its recorded number of steps
        GhostPath path;       // the run's hero, step by step, up to the pole
    };

    static Result check(const std::string& levelFile, std::uint64_t runSteps, const Replay& replay);
};
