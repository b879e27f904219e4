#pragma once

#include <SFML/Graphics/Color.hpp>

#include <map>
#include <string>

// The one set of colours every picture of the game is painted with: each colour has a one-character name that the
// picture sources use in their pixel grids.
class Palette {
public:
    // The character that leaves a pixel as it is, so grids can be laid over each other.
    static constexpr char kKeep = '.';

    // Reads "c RRGGBBAA name" lines; reports the first bad line on `error` and returns false.
    bool loadFromFile(const std::string& path, std::string& error);
    bool lookup(char name, sf::Color& colour) const;

private:
    std::map<char, sf::Color> colours;  // palette character -> colour
};
