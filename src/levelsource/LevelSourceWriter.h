#pragma once

#include "levelsource/LevelSource.h"

#include <ostream>

// Writes a level back as the text of its source, in the format LevelSource reads, so that a level changed in the
// game can be kept where its author keeps it. Reading what it writes gives the same markers, and so the same image,
// byte for byte.
//
// Of a hand-written source it keeps the image size, the name, clock and look it gives, every marker and the opening
// comment, word for word. Everything else it rewrites in its own layout: the level in sections of kSectionColumns
// columns, each a grid strip of the rows that hold something followed by the objects that stand in those columns, by
// kind and then from left to right.
// The comments further down (a section's notes, a remark at the end of a line), the strips' widths and the order of
// the statements are not kept.
class LevelSourceWriter {
public:
    // Wide enough to show a stretch of the level at once, narrow enough that a grid row reads well in a diff.
    static constexpr int kSectionColumns = 40;

    static void write(const LevelSource& level, std::ostream& out);
};
