#include "level/LevelMarkers.h"

#include "core/GameMemory.h"

#include "core/FileStamp.h"

#include <SFML/Graphics/Image.hpp>
#include <mutex>

#include <cstddef>

namespace {

constexpr std::size_t kChannels = 4;  // the decoded image is red, green, blue, alpha, one byte each

struct KeptLevel {
    bool valid = false;  // the markers belong to the file `stamp` describes
    FileStamp stamp;
    std::vector<LevelMarkers::Marker> markers;
};

KeptLevel& kept() {
    static KeptLevel level;
    return level;
}

// Games on several threads read the same kept level.
std::recursive_mutex& keptLock() {
    static std::recursive_mutex lock;
    return lock;
}

}  // namespace

// A fully transparent pixel is the first row of the colour table and creates nothing; most of a level is such
// pixels, so they are passed over without asking the table.
void LevelMarkers::scan(const sf::Image& image, std::vector<Marker>& markers) {
    const sf::Vector2u size = image.getSize();
    const sf::Uint8* pixels = image.getPixelsPtr();
    if (pixels == nullptr) {
        return;
    }
    for (unsigned y = 0; y < size.y; ++y) {
        const sf::Uint8* line = pixels + static_cast<std::size_t>(y) * size.x * kChannels;
        for (unsigned x = 0; x < size.x; ++x) {
            const sf::Uint8* pixel = line + static_cast<std::size_t>(x) * kChannels;
            if ((pixel[0] | pixel[1] | pixel[2] | pixel[3]) == 0) {
                continue;
            }
            const MarkerColour* row = MarkerColour::find(sf::Color(pixel[0], pixel[1], pixel[2], pixel[3]));
            if (row == nullptr) {
                continue;
            }
            markers.push_back({x, y, row});
            x += row->skip;
        }
    }
}

const std::vector<LevelMarkers::Marker>* LevelMarkers::read(const std::string& fileName) {
    GameMemory::Outside outside;  // the markers are the process's, kept for every game
    std::lock_guard<std::recursive_mutex> held(keptLock());
    KeptLevel& level = kept();
    // The stamp is taken before the file is decoded: a file rebuilt in between is read again next time.
    FileStamp stamp;
    const bool stamped = FileStamp::of(fileName, stamp);
    if (stamped && level.valid && level.stamp == stamp) {
        return &level.markers;
    }
    forget();
    sf::Image image;
    if (!image.loadFromFile(fileName)) {
        return nullptr;
    }
    scan(image, level.markers);
    level.stamp = stamp;
    level.valid = stamped;  // a file whose stamp cannot be read is decoded at every call
    return &level.markers;
}

void LevelMarkers::forget() {
    GameMemory::Outside outside;
    std::lock_guard<std::recursive_mutex> held(keptLock());
    KeptLevel& level = kept();
    level.valid = false;
    level.stamp = FileStamp();
    std::vector<Marker>().swap(level.markers);
}
