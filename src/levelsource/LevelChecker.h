#pragma once

#include "level/LevelMarkers.h"
#include "levelsource/LevelProblem.h"

#include <SFML/Graphics/Image.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Reads a level image the way the game does and reports what a level painter needs to know: pixels the loader
// ignores or never reads, items that fight over the same space, and a start and an end that do not fit the game's
// fixed positions. The level is built by the game's own loader and item classes, so their textures need a display.
class LevelChecker {
public:
    // Any pixel this close (in every colour channel) to a marker colour was most likely meant to be that marker.
    static constexpr int kNearColourDistance = 24;
    // The findings listed in full, at most; the others are counted. A picture that is no level at all (a photo,
    // noise) brings one finding a pixel, millions, and nobody reads past the first few.
    static constexpr std::size_t kMaxListed = 50;

    // Each check lists its first findings in `problems`, errors before warnings, at most kMaxListed of them (the
    // first errors, then the first warnings), and returns how many findings there were in all.

    // Checks the level image at `path` (read relative to the game's folder, like the game's own assets). None when
    // the image cannot be read; one finding, and nothing decoded, when its header claims more than a level's bounds.
    static std::optional<std::size_t> check(const std::string& path, std::vector<LevelProblem>& problems);
    // The same check of an image already in memory: reads no level file.
    static std::size_t check(const sf::Image& image, std::vector<LevelProblem>& problems);
    // The same check of a level given as its marker pixels alone (the level editor's), all of them in the loader's
    // scan order, hidden ones and two on one pixel included: reads and scans no image, so it costs what building
    // the level's items costs. `width` is the level's, where its sky ends. A level of more than
    // LevelSource::kMaxMarkers markers is one finding, and its items are not built.
    static std::size_t check(const std::vector<LevelMarkers::Marker>& markers, unsigned width,
                             std::vector<LevelProblem>& problems);

    // The pixel-level half of the check, which needs no display: colours that create nothing and markers hidden
    // in the columns the loader skips.
    static std::size_t checkPixels(const sf::Image& image, std::vector<LevelProblem>& problems);
};
