#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Window/Context.hpp>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace level_fixture {

// Level items load textures. With no graphics context alive, the library creates one for every texture that is
// built or dropped, which costs about half a second under a virtual display; one context kept for the whole run
// makes those tests fast. Call it before building any item.
inline void keepGraphicsContext() {
    static sf::Context context;
}

// The same, as the first member of a fixture, so it runs before the fixture builds its items.
struct GraphicsContext {
    GraphicsContext() { keepGraphicsContext(); }
};

// One marker pixel of a generated level image.
struct Marker {
    unsigned x;
    unsigned y;
    sf::Color colour;
};

// A tiny level image written to a private temp directory, removed again when the test ends.
class LevelImage {
public:
    LevelImage(unsigned width, unsigned height, const std::vector<Marker>& markers) {
        char pattern[] = "/tmp/pellimor-level-XXXXXX";
        directory = mkdtemp(pattern);
        path = directory + "/level.png";
        sf::Image image;
        image.create(width, height, sf::Color::Transparent);
        for (const Marker& marker : markers) {
            image.setPixel(marker.x, marker.y, marker.colour);
        }
        image.saveToFile(path);
    }
    ~LevelImage() {
        std::remove(path.c_str());
        rmdir(directory.c_str());
    }
    LevelImage(const LevelImage&) = delete;
    LevelImage& operator=(const LevelImage&) = delete;

    std::string directory;
    std::string path;
};

}  // namespace level_fixture
