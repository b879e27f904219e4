#include "level/MapLoader.h"

#include "enemies/EnemyManager.h"
#include "items/Block.h"
#include "items/Flag.h"
#include "items/Pole.h"
#include "items/PoleLayout.h"
#include "level/Bush.h"
#include "level/Castle.h"
#include "level/Cloud.h"
#include "level/GameItemsManager.h"
#include "level/Hill.h"
#include "level/MarkerColour.h"
#include "level/Pipe.h"

#include <SFML/Graphics/Image.hpp>

#include <iostream>
#include <memory>

namespace {

void place(GameItemsManager* items, std::unique_ptr<GameItems> item, sf::Vector2f position) {
    item->setPosition(position);
    item->alive = true;
    items->add(std::move(item));
}

void placeBlock(GameItemsManager* items, int type, int content, sf::Vector2f position) {
    auto block = std::make_unique<Block>();
    block->setType(type, content);
    place(items, std::move(block), position);
}

template <class Item>
void placeSized(GameItemsManager* items, int size, sf::Vector2f position) {
    auto item = std::make_unique<Item>();
    item->setItemSize(size);
    place(items, std::move(item), position);
}

void addSpawn(EnemyManager* enemies, int kind, sf::Vector2f position) {
    enemies->spawns.push_back(std::make_unique<EnemySpawn>());
    enemies->spawns.back()->kind = kind;
    enemies->spawns.back()->position = position;
}

}  // namespace

bool MapLoader::loadMap(std::string fileName, GameItemsManager* items, EnemyManager* enemies) {
    sf::Image image;
    if (!image.loadFromFile(fileName)) {
        std::cout << "Error loading map file! The map will not load in correctly and gameplay will fail! Please "
                     "check the "
                  << fileName << " file exists." << std::endl;
        return false;
    }

    const sf::Vector2u size = image.getSize();
    for (unsigned y = 0; y < size.y; ++y) {
        for (unsigned x = 0; x < size.x; ++x) {
            const MarkerColour* row = MarkerColour::find(image.getPixel(x, y));
            if (row == nullptr) {
                continue;
            }
            const sf::Vector2f at(static_cast<float>(x), static_cast<float>(y));
            switch (row->creates) {
            case MarkerColour::Creates::Block:
                placeBlock(items, row->kind, row->content, at);
                break;
            case MarkerColour::Creates::Pipe:
                placeSized<Pipe>(items, row->kind, at);
                break;
            case MarkerColour::Creates::Pole:
                place(items, std::make_unique<Pole>(), at);
                // The pole marker also places the flag and the small castle relative to it.
                place(items, std::make_unique<Flag>(), at + toVector(PoleLayout::kFlagFromPole));
                placeSized<Castle>(items, SizeableItem::kSmall, at + toVector(PoleLayout::kCastleFromPole));
                break;
            case MarkerColour::Creates::Spawn:
                addSpawn(enemies, row->kind, at);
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
            case MarkerColour::Creates::Nothing:
                break;
            }
            x += row->skip;
        }
    }
    return true;
}
