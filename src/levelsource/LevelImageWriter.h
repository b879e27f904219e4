#pragma once

#include "levelsource/LevelSource.h"

#include <SFML/Graphics/Image.hpp>

#include <string>

// Paints a level into the image the game loads: one opaque pixel of the marker's colour at each item's top-left
// corner, every other pixel fully transparent. A level beyond the bounds of a source gives an empty image, and a
// marker off the image is left out.
class LevelImageWriter {
public:
    static sf::Image render(const LevelSource& level);
    // Writes the rendered image to `path` as a PNG, whole or not at all (through AtomicFile); false with `error` set.
    static bool save(const LevelSource& level, const std::string& path, std::string& error);
};
