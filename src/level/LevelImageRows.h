#pragma once

#include "level/LevelMarkers.h"

#include <string>
#include <vector>

// Reads the markers of a PNG level image one row at a time: the shipped level is 11637 x 768 pixels, 35.7 MB
// decoded, and only its few hundred markers are kept, so the whole picture never needs to be in memory at once. It
// gives the markers the image library's whole decode would give, scanned the same way; a PNG it does not read row
// by row (interlaced, with a palette, damaged, or not a PNG at all) it leaves to the image library.
class LevelImageRows {
public:
    // Appends the markers of the PNG in `bytes` to `markers` and gives its width and height; false, with nothing
    // appended, when it cannot read the picture row by row.
    static bool scan(const std::string& bytes, std::vector<LevelMarkers::Marker>& markers, unsigned& width,
                     unsigned& height);
};
