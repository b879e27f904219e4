/*
 * Turns the marker list of a level image into the items and enemy start points of a level. The
 * list comes from LevelMarkers, and build walks it in order, using each pixel's coordinates
 * directly as the position in the level. Items go to the manager, which takes ownership, while
 * enemy starts go to a separate list. Both are only added to, so leftovers of an earlier level
 * stay unless the caller clears them first.
 */
#include "level/MapLoader.h"

#include "core/PoleLayout.h"
#include "core/TextReader.h"
#include "items/Block.h"
#include "items/Flag.h"
#include "items/Pole.h"
#include "level/Bush.h"
#include "level/Castle.h"
#include "level/Cloud.h"
#include "level/EnemySpawn.h"
#include "level/GameItemsManager.h"
#include "level/Hill.h"
#include "level/LevelMarkers.h"
#include "level/MarkerColour.h"
#include "level/Pipe.h"
#include "sprites/TextureCache.h"

#include <iostream>
#include <memory>
#include <vector>

namespace {

// Position and alive are set before the hand-over, since `item` is null once it has been moved
// into the manager.
void place(GameItemsManager& items, std::unique_ptr<GameItems> item, sf::Vector2f position) {
    item->setPosition(position);
    item->alive = true;
    items.add(std::move(item));
}

void placeBlock(GameItemsManager& items, int type, int content, sf::Vector2f position) {
    auto block = std::make_unique<Block>();
    block->setType(type, content);
    place(items, std::move(block), position);
}

// The size goes in before the item is handed over: a Pipe, for one, takes its collision box from
// setItemSize.
template <class Item>
void placeSized(GameItemsManager& items, int size, sf::Vector2f position) {
    auto item = std::make_unique<Item>();
    item->setItemSize(size);
    place(items, std::move(item), position);
}

void addSpawn(std::vector<std::unique_ptr<EnemySpawn>>& spawns, int kind, sf::Vector2f position) {
    spawns.push_back(std::make_unique<EnemySpawn>());
    spawns.back()->kind = kind;
    spawns.back()->position = position;
}

}  // namespace

bool MapLoader::loadMap(std::string fileName, GameItemsManager* items,
                        std::vector<std::unique_ptr<EnemySpawn>>& spawns) {
    // The image is decoded at the first build and again only when its file changes; every other reset builds
    // from the markers kept from that decoding.
    const LevelMarkers::List markers = LevelMarkers::read(fileName);
    // Null means unreadable; a picture without markers gives an empty list and still counts as
    // loaded.
    if (markers == nullptr) {
        reportUnreadable(fileName);
        return false;
    }

    // `items` must not be null. The local list keeps the markers alive during the build, even if
    // LevelMarkers::forget runs meanwhile.
    build(*markers, *items, spawns);
    return true;
}

void MapLoader::build(const std::vector<LevelMarkers::Marker>& markers, GameItemsManager& items,
                      std::vector<std::unique_ptr<EnemySpawn>>& spawns) {
    // Every block asks for three pictures and every item for one: the working directory is read once for them all.
    const TextureCache::Batch batch;
    for (const LevelMarkers::Marker& marker : markers) {
        const MarkerColour* row = marker.row;
        const sf::Vector2f at(static_cast<float>(marker.x), static_cast<float>(marker.y));
        // `creates` decides how `kind` is read. A (0, 170, 0) pixel at (300, 400) is the medium
        // pipe row, so a Pipe of size kMedium lands at (300, 400). The row's skip was already
        // applied by the scan.
        switch (row->creates) {
        case MarkerColour::Creates::Block:
            placeBlock(items, row->kind, row->content, at);
            break;
        case MarkerColour::Creates::Pipe:
            placeSized<Pipe>(items, row->kind, at);
            break;
        case MarkerColour::Creates::Pole:
            // The pole goes in before its flag and castle: LevelChecker credits those two to the
            // last pole it met in the list.
            place(items, std::make_unique<Pole>(), at);
            // The pole marker also places the flag and the small castle relative to it.
            place(items, std::make_unique<Flag>(), at + toVector(PoleLayout::kFlagFromPole));
            placeSized<Castle>(items, SizeableItem::kSmall, at + toVector(PoleLayout::kCastleFromPole));
            break;
        case MarkerColour::Creates::Spawn:
            addSpawn(spawns, row->kind, at);
            break;
        case MarkerColour::Creates::Cloud:
            placeSized<Cloud>(items, row->kind, at);
            break;
        case MarkerColour::Creates::Bush:
            placeSized<Bush>(items, row->kind, at);
            break;
        case MarkerColour::Creates::Hill:
            placeSized<Hill>(items, row->kind, at);
            break;
        // The scan passes over all-zero pixels itself; a list from elsewhere holding such a row
        // adds nothing here.
        case MarkerColour::Creates::Nothing:
            break;
        }
    }
}

void MapLoader::reportUnreadable(const std::string& fileName) {
    std::cout << "Error loading map file! The map will not load in correctly and gameplay will fail! Please check the "
              << TextReader::escaped(fileName) << " file exists." << std::endl;
}
