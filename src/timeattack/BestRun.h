#pragma once

#include "replay/Replay.h"

#include <cstdint>

// A time-attack run worth keeping: how long the attempt took, and the whole game that led to it, so that the run can
// be played again through the game's rules to prove it and to draw its ghost.
struct BestRun {
    std::uint64_t runSteps = 0;  // simulation steps from the attempt's first step to the step the hero touched the pole
    Replay replay;               // the run as a replay that starts at start-up (title -> time attack -> the attempt)
};
