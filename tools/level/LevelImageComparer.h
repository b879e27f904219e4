#pragma once

#include <SFML/Graphics/Image.hpp>

#include <string>

// Tells whether two level images would build the same level: same size and the same four channels in every
// pixel. Used to prove that the committed level image still matches its source.
class LevelImageComparer {
public:
    // Returns true when equal; otherwise describes the first difference in `difference`.
    static bool equal(const sf::Image& expected, const sf::Image& actual, std::string& difference);
};
