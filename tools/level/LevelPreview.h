#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Vector2.hpp>

#include <string>
#include <vector>

// Draws a whole level as the game shows it when a life starts: the sky, the items in the order the loader made
// them, the enemies at their start points and the hero at the start, shrunk into one picture to scroll through.
// Built with the game's own loader, items and textures, so it needs a display.
class LevelPreview {
public:
    static constexpr float kDefaultScale = 0.25f;
    static constexpr float kMaxScale = 1.f;

    struct Options {
        float scale = kDefaultScale;
        bool grid = false;  // the level source's 55-pixel cells, every tenth column stronger
    };

    // Draws the level image at `path` into `picture`, and over it `heroPath`: where the hero was, step by step (level
    // pixels). False, with the reason in `error`, when the level cannot be read or the picture cannot be made.
    static bool render(const std::string& path, const Options& options, sf::Image& picture, std::string& error,
                       const std::vector<sf::Vector2f>& heroPath = {});
};
