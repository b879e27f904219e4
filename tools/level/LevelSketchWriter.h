#pragma once

#include "levelsource/LevelSource.h"

#include <SFML/Graphics/Image.hpp>

// A small overview of a level for review: every item drawn as a box of its real size on a sky colour, at a
// quarter of the world's scale, the long level folded into bands laid one under the other. Tick marks along
// the bottom of each band count columns (a short tick every 10 cells, a long one every 50) so that gaps and
// distances can be read off the picture.
class LevelSketchWriter {
public:
    static sf::Image render(const LevelSource& level);
};
