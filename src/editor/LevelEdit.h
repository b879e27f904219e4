#pragma once

#include "levelsource/LevelMarker.h"

#include <vector>

// One change to a level being edited, as the markers it took away and the ones it put in. Undoing it takes the added
// ones away and puts the removed ones back, so the level is restored exactly without keeping a copy of it.
struct LevelEdit {
    std::vector<LevelMarker> removed;
    std::vector<LevelMarker> added;

    bool empty() const { return removed.empty() && added.empty(); }
};
