#pragma once

#include "levelsource/LevelSource.h"

// The level a new level starts from, in the editor and in MY LEVELS: ground under the hero's start, an open stretch for
// the level maker (ground and nothing on it), and the end of the shipped level laid out around its pole (the last
// stairs, the landing one cell short of the pole, the ground running on past the castle to the level's end). The castle
// door follows the pole and the sky is the level's width, so the template is short: one screen of start, the open
// middle, and the shipped end.
class LevelTemplate {
public:
    static constexpr int kHeight = 768;
    static constexpr int kStartGroundColumns = 20;  // the first 1100 px: the start, as the hero first sees it
    static constexpr int kPoleColumn = 42;          // the open middle runs from the start to the last stairs
    static constexpr int kPoleY = 129;              // the pole's marker when it stands on the ground (row 11)
    // From the pole's marker to the level's right edge, as in the shipped level: the castle and the ground past it.
    static constexpr int kWidthPastPole = 1022;

    static int poleX() { return kPoleColumn * LevelSource::kCellSize; }
    static int width() { return poleX() + kWidthPastPole; }

    static LevelSource make();
};
