#pragma once

#include "level/MarkerColour.h"

#include <memory>
#include <string>
#include <vector>

namespace sf {
class Image;
}

// What a level image marks, read from its file once and kept while the file stays the same. Decoding the shipped
// level (11637 by 768 pixels) costs far more than building everything it marks, and every level reset builds the
// level again: the reset builds from these markers instead. A level maker who rebuilds the file still gets the new
// level at the next reset, since a file whose size or modification time changed is read again. Safe to use from
// several threads at once.
class LevelMarkers {
public:
    // One pixel that creates something, and the row of the colour table that says what.
    struct Marker {
        unsigned x;
        unsigned y;
        const MarkerColour* row;
    };
    // The markers of one file, shared by everyone who builds from them; they never change once handed out.
    using List = std::shared_ptr<const std::vector<Marker>>;

    // The markers of `fileName` in the loader's scan order: row by row from the top, left to right, skipping the
    // pixels that lie inside a block's or a pipe's width. Null when the image cannot be read; such a file is tried
    // again (and reported again by the image library) at every call. The list stays as it was for as long as it is
    // held, whatever is read after it; the image itself is let go as soon as it is scanned.
    static List read(const std::string& fileName);
    // Drops the kept markers (holders keep theirs): the next read decodes its file again.
    static void forget();
    // Appends the markers of an image already decoded, in the same scan order; opens no file.
    static void scan(const sf::Image& image, std::vector<Marker>& markers);
    // Appends the markers of one row `y` of a picture, `width` red, green, blue, alpha pixels: what `scan` does for
    // each row, for a reader that never holds the whole picture.
    static void scanRow(const unsigned char* line, unsigned width, unsigned y, std::vector<Marker>& markers);
};
