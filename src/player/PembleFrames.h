#pragma once

#include "core/TableTypes.h"

// Where the hero's pictures sit on his sheet, and the shapes and boxes he takes. Every picture is one column of
// the sheet, 16 pixels wide: the big hero's frame in the upper row, the small hero's below it.
namespace PembleFrames {

constexpr int kFrameWidth = 16;
constexpr int kBigTop = 1;
constexpr int kBigHeight = 32;
constexpr int kSmallTop = 34;
constexpr int kSmallHeight = 16;

// Left edges of the columns.
constexpr int kStand = 80;
constexpr int kWalk[] = {97, 114, 131};
constexpr int kJump = 165;
constexpr int kCrouch = 182;  // in the small row this is the death picture: the small hero has no crouch of his own
constexpr int kPole = 216;
constexpr int kColumns[] = {kStand, kWalk[0], kWalk[1], kWalk[2], kJump, kCrouch, kPole};

constexpr FrameRect big(int left) {
    return {left, kBigTop, kFrameWidth, kBigHeight};
}

constexpr FrameRect small(int left) {
    return {left, kSmallTop, kFrameWidth, kSmallHeight};
}

constexpr ShapeSize kSmallSize = {50.f, 50.f};
constexpr ShapeSize kBigSize = {50.f, 100.f};
constexpr BoxRect kSmallBox = {0.f, 0.f, 50.f, 50.f};
constexpr BoxRect kBigBox = {0.f, 0.f, 50.f, 100.f};
// While jumping the box is a little shorter at the top, so a jump into a low ceiling is not cut short at once.
constexpr BoxRect kSmallJumpBox = {0.f, 4.f, 50.f, 46.f};
constexpr BoxRect kBigJumpBox = {0.f, 7.f, 50.f, 93.f};

}  // namespace PembleFrames
