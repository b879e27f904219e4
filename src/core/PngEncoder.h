#pragma once

#include <SFML/Graphics/Image.hpp>

#include <string>

class AtomicFile;

// Turns a picture into PNG bytes in memory, with libpng, so that the bytes can be written through AtomicFile: a full
// disk is then reported and the old picture stays whole, which an image library writing straight to the file does
// not promise. Every pixel decodes back exactly as it was given, alpha included.
class PngEncoder {
public:
    // The PNG of `image` in `bytes`; false, with `error` set, when it cannot be encoded (an empty image, no memory).
    static bool encode(const sf::Image& image, std::string& bytes, std::string& error);
    // Encodes `image` and writes it to `path` through `file`; false, with `error` set, and the file at `path` as it
    // was, when either step fails.
    static bool write(const sf::Image& image, const std::string& path, AtomicFile& file, std::string& error);
};
