#pragma once

#include "levelsource/LevelLook.h"
#include "levelsource/LevelMarker.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

// The level as its text source describes it: the image size and every marker pixel, checked against the way
// the game's loader reads the image (inside the image, never hidden in the columns it skips after a block or
// a pipe). Markers come out in the loader's own scan order: top to bottom, left to right.
//
// Source format (see tools/level/README.md for the whole story):
//   size W H            image size; must come before any marker
//   grid C              a strip of 55 x 55 cells whose first character is column C, closed by "end";
//   NN|cells            one row of the strip, row NN at y = 45 + 55 * NN
//   glumpet X Y, torvik X Y, pole X Y, cloud|bush|hill SIZE X Y   single markers at pixel (X, Y)
//   name TEXT           the level's name on the HUD, at most kMaxNameLength printable characters
//   clock N             the level clock at every reset, kMinClock to kMaxClock
//   look day|dusk|night the light it is played in
//   # ...               comment
class LevelSource {
public:
    static constexpr int kCellSize = 55;
    static constexpr int kGridTop = 45;  // y of row 0; row 11 then lies at y 650, the ground's top
    static constexpr char kCommentChar = '#';
    static constexpr char kRowSeparator = '|';  // between a grid row's number and its cells
    static constexpr char kEmptyCell = '.';
    // The HUD has room for this many letters under "WORLD".
    static constexpr std::size_t kMaxNameLength = 8;
    // The clock shows three digits, and under a hundred a level is over before it is learnt.
    static constexpr int kMinClock = 100;
    static constexpr int kMaxClock = 999;

    // The bounds of every level source, whoever made it (see tools/level/README.md). The shipped levels are 11637 x
    // 768 pixels of about 5 KB of text; the image a source builds holds 4 bytes a pixel, and the level select, the
    // editor and `pellimor-level check` each hold one or two such images at a time.
    static constexpr int kMaxWidth = 65536;                   // pixels: 1191 columns of cells
    static constexpr int kMaxHeight = 4096;                   // pixels: 74 rows of cells
    static constexpr std::uint64_t kMaxPixels = 16777216;     // width times height: a 64 MiB image
    static constexpr std::size_t kMaxMarkers = 10000;         // every item and start point of the level
    static constexpr std::size_t kMaxBytes = 1024 * 1024;     // of text; read no further
    static constexpr std::size_t kMaxLines = 65536;           // of text, blank and comment lines included
    static constexpr std::size_t kMaxLineLength = 4096;       // bytes of one line, its line break not counted
    static constexpr int kMaxColumn = kMaxWidth / kCellSize;  // the last column a cell may lie in
    static constexpr int kMaxRow = kMaxHeight / kCellSize;    // the last row a cell may lie in

    // Whether a level of `width` x `height` pixels lies within the bounds above; computed without overflow for any
    // pair of ints, so a size read from a stranger's file is checked before anything of that size is made.
    static bool fitsBounds(long long width, long long height);

    LevelSource() = default;
    // A level put together from its parts (the level editor's document, a template): the markers are put in the
    // loader's scan order. Nothing is checked; a marker hidden by its neighbour is the level check's to report.
    LevelSource(int width, int height, std::vector<LevelMarker> markers, std::vector<std::string> openingComment);

    // Throws LevelSourceError at the first mistake. Reads at most kMaxBytes + 1 bytes of `in`: a longer source is
    // refused as such, and so is one of more than kMaxLines lines or with a line longer than kMaxLineLength.
    static LevelSource parse(std::istream& in);

    // The loader's scan order: top to bottom, left to right; markers on one pixel keep the order they came in.
    static void sortInScanOrder(std::vector<LevelMarker>& markers);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<LevelMarker>& markers() const { return markers_; }
    // The comment the source opens with, line by line as written (blank lines inside it are empty strings), so
    // that a source written back keeps what its author said about it first.
    const std::vector<std::string>& openingComment() const { return openingComment_; }
    // What the source says of itself; none where it says nothing (the game then uses its own defaults).
    const std::optional<std::string>& name() const { return name_; }
    const std::optional<int>& clock() const { return clock_; }
    const std::optional<LevelLook>& look() const { return look_; }

    static int columnX(int column) { return column * kCellSize; }
    static int rowY(int row) { return kGridTop + row * kCellSize; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<LevelMarker> markers_;
    std::vector<std::string> openingComment_;
    std::optional<std::string> name_;
    std::optional<int> clock_;
    std::optional<LevelLook> look_;
};
