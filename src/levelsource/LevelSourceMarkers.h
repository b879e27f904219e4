#pragma once

#include "level/LevelMarkers.h"
#include "levelsource/LevelSource.h"

#include <vector>

// The markers the game's loader reads from a level source, taken from the source itself: the very list the scan of
// the image LevelImageWriter paints would give, in its order and with its values, without painting a pixel. The
// shipped levels are 11637 x 768 pixels, 36 MB of picture for some 540 markers, so a source is never painted to be
// scanned; only a level that comes as a picture is scanned.
class LevelSourceMarkers {
public:
    // Appends the markers of `level` to `markers`. As in the painted image: a level beyond the bounds of a source
    // marks nothing, a marker off the image is left out, of two markers on one pixel the later in the source's order
    // is the one there, and a marker in the columns the loader skips after a block or a pipe is never read.
    static void append(const LevelSource& level, std::vector<LevelMarkers::Marker>& markers);
};
