#pragma once

#include <SFML/System/Vector2.hpp>

#include <optional>
#include <string>

// The size a level image claims in its first bytes, read before the image library is handed the file: the library
// makes room for whatever size the header claims, and a stranger's header may claim billions of pixels.
class LevelImageHeader {
public:
    // Bytes enough to hold the size: the PNG signature and the header chunk's width and height.
    static constexpr std::size_t kLength = 24;

    // The width and height a PNG's first bytes give; none when they are not the start of a PNG.
    static std::optional<sf::Vector2u> pngSize(const std::string& bytes);
    // False when `bytes` begin a PNG larger than LevelSource's bounds, with `size` then "W x H". Anything else
    // passes: the image library refuses what is no image without decoding anything.
    static bool fitsBounds(const std::string& bytes, std::string& size);
    // The same of the first bytes of the file at `path`; a file that cannot be read passes, for its reader to refuse.
    static bool fileFitsBounds(const std::string& path, std::string& size);
};
