#pragma once

#include "levelsource/LevelSource.h"

// The level a new file starts from: ground under the hero's start, and the end of the shipped level laid out around
// its pole (the last stairs, the landing one cell short of the pole, the ground running on past the castle). The
// game puts the castle door at a fixed x (Pemble::kCastleDoorX), 320 px past where the pole must then stand, so the
// pole is where the shipped level has it and the template is as wide as the game's sky; the stretch between the
// start and the end is left for the level maker.
class LevelTemplate {
public:
    static constexpr int kHeight = 768;
    static constexpr int kStartGroundColumns = 20;  // 1100 px of ground from the left edge
    static constexpr int kDoorPastPole = 320;       // from the pole's marker to the castle door
    static constexpr int kPoleY = 129;              // the pole's marker when it stands on the ground (row 11)

    static LevelSource make();
};
