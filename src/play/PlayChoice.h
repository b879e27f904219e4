#pragma once

#include <cstddef>

// What the player chose in a step, on the title or in the level select: the session's step gives it, and the game
// acts on it once the step has run, with no screen's method left on the way.
struct PlayChoice {
    enum class What {
        Nothing,
        Play,         // a level with lives (from the level select)
        TimeAttack,   // the title's level, or one from the level select
        Edit,         // the editor on a level of the player's own
        NewLevel,     // a new level of the player's own, then the editor on it
        Export,       // the select's world made into a world file to give away (`world` says which)
        GetWorlds,    // the "get worlds" screen (from the level select)
        Quit,         // the title's quit
        Continue,     // the title's continue: the saved game, played again to its saved step
        SaveAndQuit,  // the pause menu's save and quit: the game kept for later, then the title
    };

    What what = What::Nothing;
    bool fromSelect = false;  // chosen in the level select: `world` and `level` say which
    std::size_t world = 0;    // index into the select's worlds
    std::size_t level = 0;    // index into that world's levels (past the last for a new level)

    bool operator==(const PlayChoice& other) const {
        return what == other.what && fromSelect == other.fromSelect && world == other.world && level == other.level;
    }
};
