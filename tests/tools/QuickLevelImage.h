#pragma once

#include "level/LevelFixture.h"

#include <SFML/Graphics/Image.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

namespace level_fixture {

// A generated level image of full level size, written as run-length TGA: the loader reads any picture format, and a
// mostly transparent 11637 x 768 picture writes and reads several times faster than as PNG.
class QuickLevelImage {
public:
    QuickLevelImage(unsigned width, unsigned height, const std::vector<Marker>& markers) {
        char pattern[] = "/tmp/pellimor-level-XXXXXX";
        directory = mkdtemp(pattern);
        path = directory + "/level.tga";
        sf::Image image;
        image.create(width, height, sf::Color::Transparent);
        for (const Marker& marker : markers) {
            image.setPixel(marker.x, marker.y, marker.colour);
        }
        image.saveToFile(path);
    }
    ~QuickLevelImage() {
        std::remove(path.c_str());
        rmdir(directory.c_str());
    }
    QuickLevelImage(const QuickLevelImage&) = delete;
    QuickLevelImage& operator=(const QuickLevelImage&) = delete;

    std::string directory;
    std::string path;
};

}  // namespace level_fixture
