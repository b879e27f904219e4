#pragma once

// The size of the window and of the camera's view on the level, and the width of the shipped level. The window, the
// main game's camera, the enemy culling and the hero's fall-out line measure by these; the sky by the level's width.
namespace ViewGeometry {
constexpr float kViewWidth = 1024.f;  // window pixels; the camera shows this much of the world
constexpr float kViewHeight = 768.f;
constexpr float kHalfViewWidth = kViewWidth / 2.f;
constexpr float kWorldWidth = 11637.f;  // the shipped level; a level that cannot be read is an empty one this wide
}  // namespace ViewGeometry
