#pragma once

// The size of the window and of the camera's view on the level, and the width of the world the level fills. The
// window, the main game's camera and sky, the enemy culling and the hero's fall-out line all measure by these.
namespace ViewGeometry {
constexpr float kViewWidth = 1024.f;  // window pixels; the camera shows this much of the world
constexpr float kViewHeight = 768.f;
constexpr float kHalfViewWidth = kViewWidth / 2.f;
constexpr float kWorldWidth = 11637.f;  // the shipped level, and the sky stretched behind it
}  // namespace ViewGeometry
