/*
 * Constant tables of picture paths and drawn sizes, indexed by the item size that setItemSize
 * receives.
 */
#pragma once

#include "sprites/SizeVariant.h"

// The size variants of the scenery and the pipes, by class: the picture of each and the size it is drawn at.
namespace SizeVariants {

// Matches MarkerColour::kPipeSkip: the marker's own column plus 109 skipped ones make 110.
constexpr float kPipeWidth = 110.f;

constexpr SizeVariant kPipe[SizeVariant::kCount] = {
    {"Assets/Sprites/Game Items/Pipe/smallPipe.png", {kPipeWidth, 110.f}},
    {"Assets/Sprites/Game Items/Pipe/mediumPipe.png", {kPipeWidth, 170.f}},
    {"Assets/Sprites/Game Items/Pipe/bigPipe.png", {kPipeWidth, 225.f}},
};

// Clouds grow only in width; the height stays 83.
constexpr SizeVariant kCloud[SizeVariant::kCount] = {
    {"Assets/Sprites/Game Items/Cloud/small.png", {110.f, 83.f}},
    {"Assets/Sprites/Game Items/Cloud/medium.png", {164.f, 83.f}},
    {"Assets/Sprites/Game Items/Cloud/big.png", {220.f, 83.f}},
};

constexpr SizeVariant kBush[SizeVariant::kCount] = {
    {"Assets/Sprites/Game Items/Bush/small.png", {109.f, 55.f}},
    {"Assets/Sprites/Game Items/Bush/medium.png", {163.f, 55.f}},
    {"Assets/Sprites/Game Items/Bush/big.png", {219.f, 55.f}},
};

// There is no medium hill. The empty entry keeps the big one at its index, and no colour row asks
// for a medium hill.
constexpr SizeVariant kHill[SizeVariant::kCount] = {
    {"Assets/Sprites/Game Items/Hill/small.png", {165.f, 65.f}},
    {nullptr, {}},
    {"Assets/Sprites/Game Items/Hill/big.png", {275.f, 120.f}},
};

// No medium here either; the loader places only the small castle.
constexpr SizeVariant kCastle[SizeVariant::kCount] = {
    {"Assets/Sprites/Game Items/Castle/small.png", {275.f, 275.f}},
    {nullptr, {}},
    {"Assets/Sprites/Game Items/Castle/big.png", {457.f, 448.f}},
};

}  // namespace SizeVariants
