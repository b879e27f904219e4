#pragma once

#include "level/LevelMarkers.h"

#include <vector>

// The shipped level repeated `factor` times side by side, so that it holds `factor` times its items and start
// points: the level the costs that should not grow with a level's length are measured on. No level file can hold
// it (a level is at most LevelSource::kMaxPixels pixels, and the shipped one is over half of that), so it is built in
// memory, from the shipped level's kept markers, into the running game's level, as the game's own rebuild builds
// one (the same item and start point classes, in the loader's scan order).
class RepeatedLevel {
public:
    // The shipped level's markers repeated: copy k is moved k level widths to the right; scan order kept.
    static std::vector<LevelMarkers::Marker> markers(const std::vector<LevelMarkers::Marker>& shipped, unsigned width,
                                                     int factor);
    // Replaces the main game's level, which must be the shipped one as a reset left it, by the level repeated
    // `factor` times: its items, start points and power-ups destroyed, the repeated level built, its width widened.
    // The hero, the camera and the clock stay where the reset put them. Opens no file.
    static void rebuild(int factor);
};
