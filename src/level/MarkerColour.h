#pragma once

#include "core/TableTypes.h"
#include "items/BlockKinds.h"
#include "sprites/SizeVariant.h"
#include "sprites/TypeCode.h"

#include <SFML/Graphics/Color.hpp>

// One row of the level image's colour table: which marker colour creates what. The loader builds the level from
// these rows, and the level tools read the same rows to explain a picture the way the loader will see it.
struct MarkerColour {
    enum class Creates { Nothing, Block, Pipe, Pole, Spawn, Cloud, Bush, Hill };

    // After a block or pipe marker the rest of the item's width in the same pixel row is never read.
    static constexpr unsigned kBlockSkip = 54;
    static constexpr unsigned kPipeSkip = 109;

    const char* name;  // how the level tools call the colour
    PixelColour colour;
    bool matchesAlpha;  // the named colours compare alpha too; the others only red, green and blue
    Creates creates;
    int kind;     // block type, item size or enemy kind, by what the row creates
    int content;  // a block's content
    unsigned skip;

    bool matches(sf::Color pixel) const;

    // The row that decides what `pixel` creates; null when no row matches and the pixel creates nothing.
    static const MarkerColour* find(sf::Color pixel);
};

// The colour table itself, in the order the loader tries the rows; the first that matches decides.
namespace MarkerColours {

constexpr bool kNamed = true;  // the library's named colours (black, white, ...): alpha is compared too
constexpr bool kRgb = false;
constexpr int kNone = 0;
constexpr unsigned char kOpaque = 255;
using C = MarkerColour::Creates;
using B = BlockKinds;
using S = SizeVariant;

inline constexpr MarkerColour kTable[] = {
    {"transparent", {0, 0, 0, 0}, kNamed, C::Nothing, kNone, kNone, 0},
    {"ground block", {0, 0, 0, kOpaque}, kNamed, C::Block, B::Floor, B::Empty, MarkerColour::kBlockSkip},
    {"brick", {255, 255, 255, kOpaque}, kNamed, C::Block, B::Destructable, B::Empty, MarkerColour::kBlockSkip},
    {"coin block", {255, 255, 0, kOpaque}, kNamed, C::Block, B::Question, B::Coin, MarkerColour::kBlockSkip},
    {"mushroom block", {255, 0, 0, kOpaque}, kNamed, C::Block, B::Question, B::Mushroom, MarkerColour::kBlockSkip},
    {"hidden one-up block", {0, 255, 200, kOpaque}, kRgb, C::Block, B::Invisible, B::OneUp, MarkerColour::kBlockSkip},
    {"big pipe", {0, 255, 0, kOpaque}, kRgb, C::Pipe, S::kBig, kNone, MarkerColour::kPipeSkip},
    {"small pipe", {0, 85, 0, kOpaque}, kRgb, C::Pipe, S::kSmall, kNone, MarkerColour::kPipeSkip},
    {"medium pipe", {0, 170, 0, kOpaque}, kRgb, C::Pipe, S::kMedium, kNone, MarkerColour::kPipeSkip},
    {"stair block", {118, 118, 118, kOpaque}, kRgb, C::Block, B::Stair, B::Empty, MarkerColour::kBlockSkip},
    {"flag pole", {0, 0, 255, kOpaque}, kNamed, C::Pole, kNone, kNone, 0},
    {"Glumpet start", {160, 100, 0, kOpaque}, kRgb, C::Spawn, TypeCode::Glumpet, kNone, 0},
    {"Torvik start", {0, 255, 170, kOpaque}, kRgb, C::Spawn, TypeCode::Torvik, kNone, 0},
    {"small cloud", {85, 85, 85, kOpaque}, kRgb, C::Cloud, S::kSmall, kNone, 0},
    {"small bush", {85, 85, 170, kOpaque}, kRgb, C::Bush, S::kSmall, kNone, 0},
    {"small hill", {85, 85, 255, kOpaque}, kRgb, C::Hill, S::kSmall, kNone, 0},
    {"medium cloud", {85, 170, 85, kOpaque}, kRgb, C::Cloud, S::kMedium, kNone, 0},
    {"big cloud", {85, 255, 85, kOpaque}, kRgb, C::Cloud, S::kBig, kNone, 0},
    {"medium bush", {170, 85, 170, kOpaque}, kRgb, C::Bush, S::kMedium, kNone, 0},
    {"big bush", {255, 85, 170, kOpaque}, kRgb, C::Bush, S::kBig, kNone, 0},
    {"big hill", {255, 85, 255, kOpaque}, kRgb, C::Hill, S::kBig, kNone, 0},
};

// The row of the table called `name`; null when there is none.
constexpr const MarkerColour* named(const char* name) {
    for (const MarkerColour& row : kTable) {
        const char* a = row.name;
        const char* b = name;
        while (*a != '\0' && *a == *b) {
            ++a;
            ++b;
        }
        if (*a == *b) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace MarkerColours
