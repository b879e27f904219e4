#pragma once

#include "core/TableTypes.h"

// The level's end as one piece: the pole, the flag beside it and the castle behind it. The level image marks only
// the pole; the flag and the castle are placed from it, and the flag and the hero both slide down to the same foot.
namespace PoleLayout {

constexpr ShapeSize kPoleSize = {28.f, 521.f};
// A thin strip down the middle, reaching a little below the picture so the hero at the foot still holds on.
constexpr BoxRect kPoleBox = {11.f, 0.f, 6.f, 526.f};
constexpr ShapeSize kFlagSize = {55.f, 54.f};

// From the pole's marker to the top-left corners of the flag and the small castle.
constexpr Offset kFlagFromPole = {-41.f, 31.f};
constexpr Offset kCastleFromPole = {206.f, 301.f};
// From the pole's marker to the castle's door, where the hero's walk from the pole's foot ends.
constexpr float kDoorFromPole = 320.f;

constexpr float kSlideFactor = 1.5f;  // times baseSpeed: 330 px/s down, for the flag and the hero alike
constexpr float kFootY = 580.f;       // where both stop sliding

}  // namespace PoleLayout
