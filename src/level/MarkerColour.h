#pragma once

#include <SFML/Graphics/Color.hpp>

#include <vector>

// One row of the level image's colour table: which marker colour creates what. The loader builds the level from
// these rows, and the level tools read the same rows to explain a picture the way the loader will see it.
struct MarkerColour {
    enum class Creates { Nothing, Block, Pipe, Pole, Spawn, Cloud, Bush, Hill };

    // After a block or pipe marker the rest of the item's width in the same pixel row is never read.
    static constexpr unsigned kBlockSkip = 54;
    static constexpr unsigned kPipeSkip = 109;

    const char* name;   // how the level tools call the colour
    sf::Color colour;
    bool matchesAlpha;  // the named colours compare alpha too; the others only red, green and blue
    Creates creates;
    int kind;     // block type, item size or enemy kind, by what the row creates
    int content;  // a block's content
    unsigned skip;

    bool matches(sf::Color pixel) const;

    // The rows in the order the loader tries them; the first that matches decides.
    static const std::vector<MarkerColour>& table();
    // The row that decides what `pixel` creates; null when no row matches and the pixel creates nothing.
    static const MarkerColour* find(sf::Color pixel);
};
