#include "level/MapLoader.h"

#include "enemies/EnemyManager.h"
#include "items/Block.h"
#include "items/Flag.h"
#include "items/Pole.h"
#include "level/Bush.h"
#include "level/Castle.h"
#include "level/Cloud.h"
#include "level/GameItemsManager.h"
#include "level/Hill.h"
#include "level/Pipe.h"

#include <SFML/Graphics/Image.hpp>

#include <iostream>
#include <memory>

namespace {

// After a marker the rest of its item's width in the same row is never read.
constexpr unsigned kBlockSkip = 54;
constexpr unsigned kPipeSkip = 109;
// The pole marker also places the flag and the small castle relative to it.
const sf::Vector2f kFlagOffset(-41.f, 31.f);
const sf::Vector2f kCastleOffset(206.f, 301.f);

bool sameRgb(sf::Color a, sf::Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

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
            const sf::Color pixel = image.getPixel(x, y);
            const sf::Vector2f at(static_cast<float>(x), static_cast<float>(y));
            // The first matching row decides. Named colours compare alpha too; the others only red, green, blue.
            if (pixel == sf::Color::Transparent) {
                continue;
            } else if (pixel == sf::Color::Black) {
                placeBlock(items, Block::Floor, Block::Empty, at);
                x += kBlockSkip;
            } else if (pixel == sf::Color::White) {
                placeBlock(items, Block::Destructable, Block::Empty, at);
                x += kBlockSkip;
            } else if (pixel == sf::Color::Yellow) {
                placeBlock(items, Block::Question, Block::Coin, at);
                x += kBlockSkip;
            } else if (pixel == sf::Color::Red) {
                placeBlock(items, Block::Question, Block::Mushroom, at);
                x += kBlockSkip;
            } else if (sameRgb(pixel, {0, 255, 200})) {
                placeBlock(items, Block::Invisible, Block::OneUp, at);
                x += kBlockSkip;
            } else if (sameRgb(pixel, {0, 255, 0})) {
                placeSized<Pipe>(items, SizeableItem::kBig, at);
                x += kPipeSkip;
            } else if (sameRgb(pixel, {0, 85, 0})) {
                placeSized<Pipe>(items, SizeableItem::kSmall, at);
                x += kPipeSkip;
            } else if (sameRgb(pixel, {0, 170, 0})) {
                placeSized<Pipe>(items, SizeableItem::kMedium, at);
                x += kPipeSkip;
            } else if (sameRgb(pixel, {118, 118, 118})) {
                placeBlock(items, Block::Stair, Block::Empty, at);
                x += kBlockSkip;
            } else if (pixel == sf::Color::Blue) {
                place(items, std::make_unique<Pole>(), at);
                place(items, std::make_unique<Flag>(), at + kFlagOffset);
                placeSized<Castle>(items, SizeableItem::kSmall, at + kCastleOffset);
            } else if (sameRgb(pixel, {160, 100, 0})) {
                addSpawn(enemies, TypeCode::Glumpet, at);
            } else if (sameRgb(pixel, {0, 255, 170})) {
                addSpawn(enemies, TypeCode::Torvik, at);
            } else if (sameRgb(pixel, {85, 85, 85})) {
                placeSized<Cloud>(items, SizeableItem::kSmall, at);
            } else if (sameRgb(pixel, {85, 85, 170})) {
                placeSized<Bush>(items, SizeableItem::kSmall, at);
            } else if (sameRgb(pixel, {85, 85, 255})) {
                placeSized<Hill>(items, SizeableItem::kSmall, at);
            } else if (sameRgb(pixel, {85, 170, 85})) {
                placeSized<Cloud>(items, SizeableItem::kMedium, at);
            } else if (sameRgb(pixel, {85, 255, 85})) {
                placeSized<Cloud>(items, SizeableItem::kBig, at);
            } else if (sameRgb(pixel, {170, 85, 170})) {
                placeSized<Bush>(items, SizeableItem::kMedium, at);
            } else if (sameRgb(pixel, {255, 85, 170})) {
                placeSized<Bush>(items, SizeableItem::kBig, at);
            } else if (sameRgb(pixel, {255, 85, 255})) {
                placeSized<Hill>(items, SizeableItem::kBig, at);
            }
        }
    }
    return true;
}
