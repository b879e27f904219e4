#pragma once

#include "levelsource/LevelMarker.h"

#include <SFML/Graphics/Color.hpp>

#include <string>
#include <vector>

// Everything the level source knows about a marker kind: how the source writes it, the pixel colour the game's
// loader looks for, how many columns the loader skips after it, the size of the item the game builds from it and the
// colour of its overview box in the level tool's sketch. The colours, skips and sizes are read from the game's own
// tables, so the source and the loader cannot disagree.
class MarkerCatalog {
public:
    struct Entry {
        MarkerKind kind;
        std::string name;       // how the level source and the messages call it, e.g. "cloud medium"
        std::string gridCells;  // what it writes in a row of the source's grid, "" for a marker placed by pixel
        sf::Color colour;       // marker pixel, always fully opaque
        int skippedColumns;     // columns the loader jumps over after reading this marker
        int width;              // size of the item in the game, in world pixels
        int height;
        sf::Color sketchColour;  // fill of the item's box in the overview picture
    };

    static const Entry& entry(MarkerKind kind);
    static const std::vector<Entry>& entries();
};
