#include "level/MarkerColour.h"

#include "items/Block.h"
#include "sprites/SizeableItem.h"
#include "sprites/TypeCode.h"

namespace {
constexpr bool kNamed = true;
constexpr bool kRgb = false;
constexpr int kNone = 0;
}  // namespace

bool MarkerColour::matches(sf::Color pixel) const {
    const bool rgb = pixel.r == colour.r && pixel.g == colour.g && pixel.b == colour.b;
    return rgb && (!matchesAlpha || pixel.a == colour.a);
}

const std::vector<MarkerColour>& MarkerColour::table() {
    using C = Creates;
    static const std::vector<MarkerColour> rows = {
        {"transparent", sf::Color::Transparent, kNamed, C::Nothing, kNone, kNone, 0},
        {"ground block", sf::Color::Black, kNamed, C::Block, Block::Floor, Block::Empty, kBlockSkip},
        {"brick", sf::Color::White, kNamed, C::Block, Block::Destructable, Block::Empty, kBlockSkip},
        {"coin block", sf::Color::Yellow, kNamed, C::Block, Block::Question, Block::Coin, kBlockSkip},
        {"mushroom block", sf::Color::Red, kNamed, C::Block, Block::Question, Block::Mushroom, kBlockSkip},
        {"hidden one-up block", {0, 255, 200}, kRgb, C::Block, Block::Invisible, Block::OneUp, kBlockSkip},
        {"big pipe", {0, 255, 0}, kRgb, C::Pipe, SizeableItem::kBig, kNone, kPipeSkip},
        {"small pipe", {0, 85, 0}, kRgb, C::Pipe, SizeableItem::kSmall, kNone, kPipeSkip},
        {"medium pipe", {0, 170, 0}, kRgb, C::Pipe, SizeableItem::kMedium, kNone, kPipeSkip},
        {"stair block", {118, 118, 118}, kRgb, C::Block, Block::Stair, Block::Empty, kBlockSkip},
        {"flag pole", sf::Color::Blue, kNamed, C::Pole, kNone, kNone, 0},
        {"Glumpet start", {160, 100, 0}, kRgb, C::Spawn, TypeCode::Glumpet, kNone, 0},
        {"Torvik start", {0, 255, 170}, kRgb, C::Spawn, TypeCode::Torvik, kNone, 0},
        {"small cloud", {85, 85, 85}, kRgb, C::Cloud, SizeableItem::kSmall, kNone, 0},
        {"small bush", {85, 85, 170}, kRgb, C::Bush, SizeableItem::kSmall, kNone, 0},
        {"small hill", {85, 85, 255}, kRgb, C::Hill, SizeableItem::kSmall, kNone, 0},
        {"medium cloud", {85, 170, 85}, kRgb, C::Cloud, SizeableItem::kMedium, kNone, 0},
        {"big cloud", {85, 255, 85}, kRgb, C::Cloud, SizeableItem::kBig, kNone, 0},
        {"medium bush", {170, 85, 170}, kRgb, C::Bush, SizeableItem::kMedium, kNone, 0},
        {"big bush", {255, 85, 170}, kRgb, C::Bush, SizeableItem::kBig, kNone, 0},
        {"big hill", {255, 85, 255}, kRgb, C::Hill, SizeableItem::kBig, kNone, 0},
    };
    return rows;
}

const MarkerColour* MarkerColour::find(sf::Color pixel) {
    for (const MarkerColour& row : table()) {
        if (row.matches(pixel)) {
            return row.creates == Creates::Nothing ? nullptr : &row;
        }
    }
    return nullptr;
}
