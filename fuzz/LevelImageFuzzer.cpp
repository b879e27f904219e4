// Feeds arbitrary bytes to the map loader as the level image. Whatever the bytes, the loader must either report the
// file as unreadable and create nothing, or create items and enemy start points that the store and the enemy
// manager own, each placed on its marker pixel, and that all go away with their owners. A broken rule aborts,
// which the fuzzer records as a crash together with the input.
//
// Runs from the repository root (the items load their pictures from Assets/) under a display, since pictures
// become textures.

#include "HeldPictures.h"
#include "core/PoleLayout.h"
#include "enemies/EnemyManager.h"
#include "level/GameItemsManager.h"
#include "level/LevelImageRows.h"
#include "level/LevelMarkers.h"
#include "level/MapLoader.h"
#include "sprites/MySprite.h"
#include "sprites/TextureCache.h"

#include <SFML/Graphics/Image.hpp>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string& levelFile() {
    static std::string file;
    return file;
}

void require(bool holds, const char* rule) {
    if (!holds) {
        std::fprintf(stderr, "level image fuzzer: broken rule: %s\n", rule);
        std::abort();
    }
}

bool wholePixel(sf::Vector2f at) {
    return at.x == static_cast<float>(static_cast<long>(at.x)) && at.y == static_cast<float>(static_cast<long>(at.y));
}

bool insideImage(sf::Vector2f at, sf::Vector2u size) {
    return wholePixel(at) && at.x >= 0.f && at.y >= 0.f && at.x < static_cast<float>(size.x) &&
           at.y < static_cast<float>(size.y);
}

bool isLevelItem(int code) {
    switch (code) {
    case TypeCode::Block:
    case TypeCode::Pipe:
    case TypeCode::Pole:
    case TypeCode::Flag:
    case TypeCode::Castle:
    case TypeCode::Cloud:
    case TypeCode::Bush:
    case TypeCode::Hill:
        return true;
    default:
        return false;
    }
}

// The pole marker places the flag and the castle after it, relative to it; every other item sits on its own
// marker. The pixels themselves are not compared: the image library leaves the pixels of some truncated files
// undefined, so a second decoding of the same bytes need not agree with the loader's. Only the size is checked.
void checkItems(const GameItemsManager& items, const sf::Image& image) {
    const sf::Vector2u size = image.getSize();
    const auto& list = items.items;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const GameItems* item = list[i].get();
        require(item != nullptr, "every listed item exists");
        require(item->alive, "every item starts alive");
        require(isLevelItem(item->typeCode), "every item is a level item");
        if (item->typeCode == TypeCode::Flag || item->typeCode == TypeCode::Castle) {
            continue;
        }
        const sf::Vector2f at = item->getPosition();
        require(insideImage(at, size), "an item sits on a pixel of the image");
        if (item->typeCode == TypeCode::Pole) {
            require(i + 2 < list.size(), "the pole comes with a flag and a castle");
            const sf::Vector2f flagAt = at + toVector(PoleLayout::kFlagFromPole);
            const sf::Vector2f castleAt = at + toVector(PoleLayout::kCastleFromPole);
            require(list[i + 1]->typeCode == TypeCode::Flag && list[i + 1]->getPosition() == flagAt,
                    "the flag follows the pole at its place");
            require(list[i + 2]->typeCode == TypeCode::Castle && list[i + 2]->getPosition() == castleAt,
                    "the castle follows the flag at its place");
            i += 2;
        }
    }
}

void checkSpawns(const EnemyManager& enemies, const sf::Image& image) {
    require(enemies.enemies.empty(), "loading spawns no enemy");
    for (const auto& spawn : enemies.spawns) {
        require(spawn != nullptr, "every listed start point exists");
        require(!spawn->spawned, "a start point waits for the hero");
        require(insideImage(spawn->position, image.getSize()), "a start point sits on a pixel of the image");
        require(spawn->kind == TypeCode::Glumpet || spawn->kind == TypeCode::Torvik, "a start point names an enemy");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    holdLevelPictures();
    // One file per fuzzing process, in memory, so parallel jobs do not overwrite each other's input.
    levelFile() = "/dev/shm/pellimor-fuzz-level-" + std::to_string(getpid()) + ".png";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(levelFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const long spritesBefore = MySprite::liveCount();
    auto items = std::make_unique<GameItemsManager>();
    auto enemies = std::make_unique<EnemyManager>();

    // Every input is a new file at the same path, often written within one tick of the file system's clock and of
    // the same size: the loader would take it for the file it already decoded.
    LevelMarkers::forget();
    MapLoader loader;
    const bool loaded = loader.loadMap(levelFile(), items.get(), enemies->spawns);

    sf::Image image;
    const bool readable = image.loadFromFile(levelFile());
    require(loaded == readable, "the loader reads exactly the images the image library reads");
    if (loaded) {
        checkItems(*items, image);
        checkSpawns(*enemies, image);
    } else {
        require(items->items.empty() && enemies->spawns.empty(), "an unreadable image creates nothing");
    }
    // The game reads a PNG level a row at a time: what it reads that way must be what the whole decode gives.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<LevelMarkers::Marker> rows;
    unsigned width = 0;
    unsigned height = 0;
    if (LevelImageRows::scan(bytes, rows, width, height)) {
        require(readable, "a picture read a row at a time is one the image library reads");
        std::vector<LevelMarkers::Marker> whole;
        LevelMarkers::scan(image, whole);
        require(width == image.getSize().x && height == image.getSize().y, "both readings see the same size");
        require(rows.size() == whole.size(), "both readings find the same number of markers");
        for (std::size_t i = 0; i < rows.size(); ++i) {
            require(rows[i].x == whole[i].x && rows[i].y == whole[i].y && rows[i].row == whole[i].row,
                    "both readings find the same markers");
        }
    } else {
        require(rows.empty(), "a picture not read a row at a time leaves no markers");
    }

    enemies.reset();
    items.reset();
    require(MySprite::liveCount() == spritesBefore, "every item goes with the store that owns it");
    std::remove(levelFile().c_str());
    return 0;
}
