#include "level/LevelMarkers.h"

#include "core/FileStamp.h"
#include "core/GameMemory.h"

#include <SFML/Graphics/Image.hpp>

#include <cstddef>
#include <map>
#include <mutex>

namespace {

constexpr std::size_t kChannels = 4;  // the decoded image is red, green, blue, alpha, one byte each

// Shared by every game of the process under one lock; each holder keeps the list it was handed.
struct KeptLevel {
    FileStamp stamp;  // the file as it was when decoded
    LevelMarkers::List markers;
};

struct KeptLevels {
    std::mutex lock;
    std::map<std::string, KeptLevel> levels;  // by the name as given; the stamp tells a changed or another file
};

// A few images at a time (the level tool's, a test's); a few KB of markers each. Past this many the rest go.
constexpr std::size_t kMaxKeptLevels = 16;

KeptLevels& kept() {
    static KeptLevels levels;
    return levels;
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
        scanRow(pixels + static_cast<std::size_t>(y) * size.x * kChannels, size.x, y, markers);
    }
}

void LevelMarkers::scanRow(const unsigned char* line, unsigned width, unsigned y, std::vector<Marker>& markers) {
    for (unsigned x = 0; x < width; ++x) {
        const unsigned char* pixel = line + static_cast<std::size_t>(x) * kChannels;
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

LevelMarkers::List LevelMarkers::read(const std::string& fileName) {
    GameMemory::Outside outside;  // what is kept is the process's, shared by every game
    KeptLevels& kept = ::kept();
    // The stamp is taken before the file is decoded: a file rebuilt in between is read again next time.
    FileStamp stamp;
    const bool stamped = FileStamp::of(fileName, stamp);
    {
        const std::lock_guard<std::mutex> hold(kept.lock);
        const auto found = kept.levels.find(fileName);
        if (found != kept.levels.end()) {
            if (stamped && found->second.stamp == stamp) {
                return found->second.markers;
            }
            kept.levels.erase(found);
        }
    }
    // Decoded without the lock, and let go of as soon as it is scanned: only the markers are kept.
    auto markers = std::make_shared<std::vector<Marker>>();
    {
        sf::Image image;
        if (!image.loadFromFile(fileName)) {
            return nullptr;
        }
        scan(image, *markers);
    }
    if (stamped) {  // a file whose stamp cannot be read is decoded at every call
        const std::lock_guard<std::mutex> hold(kept.lock);
        if (kept.levels.size() >= kMaxKeptLevels) {
            kept.levels.clear();
        }
        kept.levels[fileName] = KeptLevel{stamp, markers};
    }
    return markers;
}

void LevelMarkers::forget() {
    GameMemory::Outside outside;  // what is kept is the process's, shared by every game
    KeptLevels& kept = ::kept();
    const std::lock_guard<std::mutex> hold(kept.lock);
    kept.levels.clear();
}
