#include "ResetFloor.h"

#include "FileLog.h"

#include "items/Block.h"
#include "items/Flag.h"
#include "items/Pole.h"
#include "items/PoleLayout.h"
#include "level/Bush.h"
#include "level/Castle.h"
#include "level/Cloud.h"
#include "level/Hill.h"
#include "level/MarkerColour.h"
#include "level/Pipe.h"
#include "sprites/TypeCode.h"

#include <SFML/Graphics/Image.hpp>

namespace {

constexpr std::size_t kChannels = 4;

// The loader's test of one colour-table row, over raw bytes.
bool matches(const MarkerColour& row, const unsigned char* pixel) {
    return pixel[0] == row.colour.r && pixel[1] == row.colour.g && pixel[2] == row.colour.b &&
           (!row.matchesAlpha || pixel[3] == row.colour.a);
}

template <class Item>
std::unique_ptr<GameItems> sized(int size) {
    auto item = std::make_unique<Item>();
    item->setItemSize(size);
    return item;
}

}  // namespace

void ResetFloor::run(const std::set<std::string>& pictures, const std::string& levelFile) {
    // The game keeps every picture it decoded; this floor decodes each one, as the first reset of a run does.
    TextureCache::clear();
    for (const std::string& file : pictures) {
        decoded.push_back(TextureCache::load(file));
    }
    sf::Image image;
    image.loadFromFile(levelFile);
    buildFrom(image);
}

void ResetFloor::buildFrom(const sf::Image& image) {
    FileLog::start();
    found.clear();
    const sf::Vector2u size = image.getSize();
    const unsigned char* pixels = image.getPixelsPtr();
    for (unsigned y = 0; y < size.y; ++y) {
        const unsigned char* row = pixels + static_cast<std::size_t>(y) * size.x * kChannels;
        for (unsigned x = 0; x < size.x; ++x) {
            const unsigned char* pixel = row + static_cast<std::size_t>(x) * kChannels;
            if ((pixel[0] | pixel[1] | pixel[2] | pixel[3]) == 0) {
                continue;
            }
            unsigned skip = 0;
            build(x, y, pixel, skip);
            found.push_back({x, y, {pixel[0], pixel[1], pixel[2], pixel[3]}});
            x += skip;
        }
    }
    FileLog::stop();
    opensWhileBuilding = FileLog::opens();
}

void ResetFloor::buildFromFound() {
    FileLog::start();
    for (const Found& pixel : found) {
        unsigned skip = 0;
        build(pixel.x, pixel.y, pixel.colour, skip);
    }
    FileLog::stop();
    opensWhileBuilding = FileLog::opens();
}

void ResetFloor::build(unsigned x, unsigned y, const unsigned char* pixel, unsigned& skip) {
    const sf::Vector2f at(static_cast<float>(x), static_cast<float>(y));
    // The same rows in the same order as the loader, so the floor builds exactly what a reset builds.
    for (const MarkerColour& marker : MarkerColours::kTable) {
        if (!matches(marker, pixel)) {
            continue;
        }
        if (marker.creates == MarkerColour::Creates::Nothing) {
            return;
        }
        skip = marker.skip;
        std::unique_ptr<GameItems> item;
        switch (marker.creates) {
        case MarkerColour::Creates::Block: {
            auto block = std::make_unique<Block>();
            block->setType(marker.kind, marker.content);
            item = std::move(block);
            break;
        }
        case MarkerColour::Creates::Pipe:
            item = sized<Pipe>(marker.kind);
            break;
        case MarkerColour::Creates::Pole:
            items.push_back(std::make_unique<Pole>());
            items.back()->setPosition(at);
            items.back()->alive = true;
            items.push_back(std::make_unique<Flag>());
            items.back()->setPosition(at + toVector(PoleLayout::kFlagFromPole));
            items.back()->alive = true;
            item = sized<Castle>(SizeableItem::kSmall);
            item->setPosition(at + toVector(PoleLayout::kCastleFromPole));
            item->alive = true;
            items.push_back(std::move(item));
            return;
        case MarkerColour::Creates::Spawn:
            spawns.push_back(EnemySpawn{marker.kind, at, false});
            return;
        case MarkerColour::Creates::Cloud:
            item = sized<Cloud>(marker.kind);
            break;
        case MarkerColour::Creates::Bush:
            item = sized<Bush>(marker.kind);
            break;
        case MarkerColour::Creates::Hill:
            item = sized<Hill>(marker.kind);
            break;
        case MarkerColour::Creates::Nothing:
            return;
        }
        item->setPosition(at);
        item->alive = true;
        items.push_back(std::move(item));
        return;
    }
}

void ResetFloor::clear() {
    items.clear();
    spawns.clear();
    decoded.clear();
}
