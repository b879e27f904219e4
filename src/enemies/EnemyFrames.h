#pragma once

#include "core/TableTypes.h"

// Where the enemies' pictures sit on the shared enemy sheet, and the shapes and boxes the enemies take.
namespace EnemyFrames {

constexpr FrameRect kGlumpetWalk[] = {{0, 16, 16, 16}, {16, 16, 16, 16}};
constexpr FrameRect kGlumpetSquashed = {32, 16, 16, 16};
constexpr ShapeSize kGlumpetSize = {50.f, 50.f};
constexpr BoxRect kGlumpetBox = {2.f, 5.f, 47.f, 45.f};

constexpr FrameRect kTorvikWalk[] = {{96, 8, 16, 24}, {112, 8, 16, 24}};
constexpr FrameRect kTorvikShell = {160, 17, 16, 14};
constexpr ShapeSize kTorvikWalkerSize = {50.f, 75.f};
constexpr BoxRect kTorvikWalkerBox = {0.f, 28.f, 50.f, 47.f};
constexpr ShapeSize kTorvikShellSize = {50.f, 40.f};
constexpr BoxRect kTorvikShellBox = {0.f, 0.f, 50.f, 40.f};

}  // namespace EnemyFrames
