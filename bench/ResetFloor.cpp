#include "ResetFloor.h"

#include "FileLog.h"

#include "items/Block.h"
#include "items/Flag.h"
#include "items/Pole.h"
#include "level/Bush.h"
#include "level/Castle.h"
#include "level/Cloud.h"
#include "level/Hill.h"
#include "level/Pipe.h"
#include "sprites/TypeCode.h"

#include <SFML/Graphics/Image.hpp>

namespace {

constexpr unsigned kBlockSkip = 54;
constexpr unsigned kPipeSkip = 109;
constexpr std::size_t kChannels = 4;
constexpr unsigned char kOpaque = 255;
const sf::Vector2f kFlagOffset(-41.f, 31.f);
const sf::Vector2f kCastleOffset(206.f, 301.f);

enum class Kind { Block, Pipe, PoleFlagCastle, Spawn, Cloud, Bush, Hill };

// The level image's colour table, in the order the tests are made. `alpha` rows compare all four channels.
struct Marker {
    unsigned char r, g, b;
    bool alpha;
    Kind kind;
    int first;   // block type, item size or enemy kind
    int second;  // block content
};

constexpr Marker kMarkers[] = {
    {0, 0, 0, true, Kind::Block, Block::Floor, Block::Empty},
    {255, 255, 255, true, Kind::Block, Block::Destructable, Block::Empty},
    {255, 255, 0, true, Kind::Block, Block::Question, Block::Coin},
    {255, 0, 0, true, Kind::Block, Block::Question, Block::Mushroom},
    {0, 255, 200, false, Kind::Block, Block::Invisible, Block::OneUp},
    {0, 255, 0, false, Kind::Pipe, SizeableItem::kBig, 0},
    {0, 85, 0, false, Kind::Pipe, SizeableItem::kSmall, 0},
    {0, 170, 0, false, Kind::Pipe, SizeableItem::kMedium, 0},
    {118, 118, 118, false, Kind::Block, Block::Stair, Block::Empty},
    {0, 0, 255, true, Kind::PoleFlagCastle, 0, 0},
    {160, 100, 0, false, Kind::Spawn, TypeCode::Glumpet, 0},
    {0, 255, 170, false, Kind::Spawn, TypeCode::Torvik, 0},
    {85, 85, 85, false, Kind::Cloud, SizeableItem::kSmall, 0},
    {85, 85, 170, false, Kind::Bush, SizeableItem::kSmall, 0},
    {85, 85, 255, false, Kind::Hill, SizeableItem::kSmall, 0},
    {85, 170, 85, false, Kind::Cloud, SizeableItem::kMedium, 0},
    {85, 255, 85, false, Kind::Cloud, SizeableItem::kBig, 0},
    {170, 85, 170, false, Kind::Bush, SizeableItem::kMedium, 0},
    {255, 85, 170, false, Kind::Bush, SizeableItem::kBig, 0},
    {255, 85, 255, false, Kind::Hill, SizeableItem::kBig, 0},
};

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
    for (const Marker& marker : kMarkers) {
        if (pixel[0] != marker.r || pixel[1] != marker.g || pixel[2] != marker.b ||
            (marker.alpha && pixel[3] != kOpaque)) {
            continue;
        }
        std::unique_ptr<GameItems> item;
        switch (marker.kind) {
        case Kind::Block: {
            auto block = std::make_unique<Block>();
            block->setType(marker.first, marker.second);
            item = std::move(block);
            skip = kBlockSkip;
            break;
        }
        case Kind::Pipe:
            item = sized<Pipe>(marker.first);
            skip = kPipeSkip;
            break;
        case Kind::PoleFlagCastle:
            items.push_back(std::make_unique<Pole>());
            items.back()->setPosition(at);
            items.back()->alive = true;
            items.push_back(std::make_unique<Flag>());
            items.back()->setPosition(at + kFlagOffset);
            items.back()->alive = true;
            item = sized<Castle>(SizeableItem::kSmall);
            item->setPosition(at + kCastleOffset);
            item->alive = true;
            items.push_back(std::move(item));
            return;
        case Kind::Spawn:
            spawns.push_back(EnemySpawn{marker.first, at, false});
            return;
        case Kind::Cloud:
            item = sized<Cloud>(marker.first);
            break;
        case Kind::Bush:
            item = sized<Bush>(marker.first);
            break;
        case Kind::Hill:
            item = sized<Hill>(marker.first);
            break;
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
