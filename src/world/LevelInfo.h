#pragma once

#include "levelsource/LevelLook.h"

#include <optional>
#include <string>

// What a level says of itself and what the game sets at every reset from it: the name on the HUD, the clock, the
// light it is played in, how far the sky reaches and where its pole stands. A level image says only its size and
// its markers: it is named after its file and played by day with the usual clock.
struct LevelInfo {
    static constexpr int kDefaultClock = 400;  // the clock at a reset when the level does not say

    // The name, clock and look of `file`, a level source (`.level`, whose text is read) or a level image (its file
    // name without the folder and extension, the image never decoded): what a list of levels shows, cheap enough
    // for many levels at start-up. A source also gives its width and pole; an image leaves them unknown (0, none).
    // False when the file cannot be read or the source has a mistake; `reason` then says why in one line
    // ("FILE:LINE: message" for a mistake).
    static bool peek(const std::string& file, LevelInfo& info, std::string& reason);
    // What an image, or a level that cannot be read, says: its stem, the usual clock, day, no pole.
    static LevelInfo ofImage(const std::string& file, float width);

    std::string name;                 // shown under "WORLD"
    int clock = kDefaultClock;        // the level clock's value at every reset
    LevelLook look = LevelLook::Day;  // the sky and the tint it is played in
    float width = 0.f;                // world pixels: the image's or the source's `size` width
    std::optional<float> poleX;       // the pole marker's x; none when the level has no pole
};
