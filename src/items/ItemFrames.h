#pragma once

#include "core/TableTypes.h"

// The texture rectangles the interactive items cut from their pictures.
namespace ItemFrames {

// A question block's glow, from its three-frame picture.
constexpr FrameRect kQuestion[] = {{0, 0, 16, 16}, {16, 0, 16, 16}, {32, 0, 16, 16}};
// The used block: the whole of its one-frame picture.
constexpr FrameRect kUsed = {0, 0, 16, 16};

// A power-up rising out of a block: frames of 16 by 32 side by side in a strip, the block in the lower half.
constexpr int kReleaseFrames = 17;
constexpr int kReleaseFrameWidth = 16;
constexpr int kReleaseFrameHeight = 32;
constexpr FrameRect releaseFrame(int index) {
    return {kReleaseFrameWidth * index, 0, kReleaseFrameWidth, kReleaseFrameHeight};
}

// The coin's spin: frames of 10 by 14, every 16 pixels.
constexpr FrameRect kCoin[] = {{0, 0, 10, 14}, {16, 0, 10, 14}, {32, 0, 10, 14}, {48, 0, 10, 14}};

}  // namespace ItemFrames
