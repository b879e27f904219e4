#pragma once

#include "level/MarkerColour.h"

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

// The colour of the loader's colour-table row called `row` ("ground block", "Glumpet start", ...); transparent,
// which creates nothing, when there is no such row.
inline sf::Color markerColour(const char* row) {
    const MarkerColour* found = MarkerColours::named(row);
    return found == nullptr ? sf::Color::Transparent : toColor(found->colour);
}

// One marker pixel of a generated level image.
struct Marker {
    unsigned x;
    unsigned y;
    sf::Color colour;
};

// A generated level image written to a private temp directory, removed again when the test ends. The loader reads
// any picture format: a full-size, mostly transparent level writes and reads several times faster as run-length
// TGA (".tga") than as PNG.
class LevelImage {
public:
    LevelImage(unsigned width, unsigned height, const std::vector<Marker>& markers, const char* extension = ".png") {
        char pattern[] = "/tmp/pellimor-level-XXXXXX";
        directory = mkdtemp(pattern);
        path = directory + "/level" + extension;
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
