/*
 * Works out what an editor action takes away and puts in by scanning the whole marker list, then
 * carries it out on request. Placing and pasting first gather the new markers, next find the
 * standing ones they displace, and last drop the pairs that cancel. The planning methods are
 * const; apply and revert alone change the list, through remove and insert, which keep it sorted
 * by y, then x. Edits name markers by kind and pixel rather than by index, so each fits the level
 * it was planned against, and several must be reverted newest first.
 */
#include "editor/LevelDocument.h"

#include "level/LevelMarkers.h"
#include "level/MarkerColour.h"
#include "levelsource/LevelChecker.h"
#include "levelsource/LevelSourceWriter.h"
#include "levelsource/MarkerCatalog.h"

#include <SFML/Graphics/Rect.hpp>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <utility>

namespace {

// Zero for an object, whose catalog entry has no grid cells; callers check isGridKind before they
// rely on the width.
int cellsWide(MarkerKind kind) {
    return static_cast<int>(MarkerCatalog::entry(kind).gridCells.size());
}

// Whether the feet of two grid markers share a cell.
bool feetMeet(const LevelMarker& a, const LevelMarker& b) {
    const sf::Vector2i cellA = LevelDocument::cellOf(a);
    const sf::Vector2i cellB = LevelDocument::cellOf(b);
    // Each foot covers columns from its first up to, not including, first plus width. A pipe at
    // column 8 meets a block at 9 (9 < 10 and 8 < 10) but not one at 10 (10 < 10 fails).
    return cellA.y == cellB.y && cellA.x < cellB.x + cellsWide(b.kind) && cellB.x < cellA.x + cellsWide(a.kind);
}

LevelMarker gridMarker(MarkerKind kind, int column, int row) {
    // The foot fills the cell, so the item's top rises from the row's bottom, as the source's reader places it.
    return {kind, LevelSource::columnX(column), LevelSource::rowY(row + 1) - MarkerCatalog::entry(kind).height, 0};
}

// The corners of a rectangle of cells in either order, as (first column, first row) and (last column, last row).
std::pair<sf::Vector2i, sf::Vector2i> ordered(sf::Vector2i a, sf::Vector2i b) {
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

// A marker both taken away and put back is no change at all.
LevelEdit withoutNoOps(LevelEdit edit) {
    // Each added marker cancels at most one removed marker. The comparison ignores the source
    // line, since a planned marker carries 0 there while the same marker read from a source may
    // carry another number.
    for (auto added = edit.added.begin(); added != edit.added.end();) {
        const auto removed = std::find_if(edit.removed.begin(), edit.removed.end(), [&](const LevelMarker& marker) {
            return LevelDocument::sameMarker(marker, *added);
        });
        if (removed != edit.removed.end()) {
            edit.removed.erase(removed);
            added = edit.added.erase(added);
        } else {
            ++added;
        }
    }
    return edit;
}

}  // namespace

// Markers are taken in the order the source gives them, without sorting; insert's binary search
// needs that order to be by y, then x.
LevelDocument::LevelDocument(const LevelSource& source)
    : width_(source.width()),
      height_(source.height()),
      markers_(source.markers()),
      openingComment_(source.openingComment()) {}

LevelSource LevelDocument::source() const {
    return LevelSource(width_, height_, markers_, openingComment_);
}

std::string LevelDocument::text() const {
    std::ostringstream out;
    LevelSourceWriter::write(source(), out);
    return out.str();
}

bool LevelDocument::isGridKind(MarkerKind kind) {
    return !MarkerCatalog::entry(kind).gridCells.empty();
}

// The inverse of gridMarker: the foot's bottom edge gives the row, so a tall pipe and a block on
// one row agree. For a 55-pixel block on row 3, y is 210, and (210 + 55 - 45) / 55 - 1 gives 3
// again.
sf::Vector2i LevelDocument::cellOf(const LevelMarker& marker) {
    const int footBottom = marker.y + MarkerCatalog::entry(marker.kind).height - LevelSource::kGridTop;
    return {marker.x / LevelSource::kCellSize, footBottom / LevelSource::kCellSize - 1};
}

// Tests the marker's top-left pixel alone: a box may reach past the right or bottom edge, but a
// pipe whose top would rise above y 0 is refused.
bool LevelDocument::inside(int x, int y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
}

// The rectangle is exactly as wide as the kind's foot, so the fill places one item at most.
LevelEdit LevelDocument::placeGrid(MarkerKind kind, int column, int row) const {
    return fillCells(kind, {column, row}, {column + cellsWide(kind) - 1, row});
}

LevelEdit LevelDocument::fillCells(MarkerKind kind, sf::Vector2i corner, sf::Vector2i otherCorner) const {
    // This check also protects the loop below: an object is zero cells wide, so the column step
    // would be 0 and the loop would not advance.
    if (!isGridKind(kind)) {
        return {};
    }
    const auto [first, last] = ordered(corner, otherCorner);
    // No cell past the image's size can hold a marker inside it.
    const int lastColumn = std::min(last.x, width_ / LevelSource::kCellSize);
    const int lastRow = std::min(last.y, height_ / LevelSource::kCellSize);
    LevelEdit edit;
    const int step = cellsWide(kind);
    for (int row = std::max(first.y, 0); row <= lastRow; ++row) {
        // A foot must fit whole in the rectangle. Pipes over columns 3 to 6 start at 3 and 5; over
        // 3 to 5 only the one at 3 fits, and column 5 gets nothing.
        for (int column = std::max(first.x, 0); column + step - 1 <= lastColumn; column += step) {
            const LevelMarker marker = gridMarker(kind, column, row);
            // The clamp above still lets one cell too many through: a width of 1100 gives a last
            // column of 20, whose x is 1100, just outside the image.
            if (inside(marker.x, marker.y)) {
                edit.added.push_back(marker);
            }
        }
    }
    // One shared cell is enough to remove an item whole: a block put at column 6 takes out a pipe
    // standing on 5 and 6. Objects stay, whatever is placed over them.
    for (const LevelMarker& standing : markers_) {
        if (isGridKind(standing.kind) && std::any_of(edit.added.begin(), edit.added.end(),
                                                     [&](const LevelMarker& m) { return feetMeet(standing, m); })) {
            edit.removed.push_back(standing);
        }
    }
    return withoutNoOps(std::move(edit));
}

LevelEdit LevelDocument::placeObject(MarkerKind kind, int x, int y) const {
    if (isGridKind(kind) || !inside(x, y)) {
        return {};
    }
    LevelEdit edit;
    edit.added.push_back({kind, x, y, 0});
    // All standing poles go, so the level ends with one. A pole placed exactly where it already
    // stands is cancelled by withoutNoOps.
    if (kind == MarkerKind::Pole) {
        std::copy_if(markers_.begin(), markers_.end(), std::back_inserter(edit.removed),
                     [](const LevelMarker& marker) { return marker.kind == MarkerKind::Pole; });
    } else if (std::any_of(markers_.begin(), markers_.end(), [&](const LevelMarker& marker) {
                   return LevelDocument::sameMarker(marker, edit.added.front());
               })) {
        // Other objects displace nothing, so an identical one would only stack a second copy on
        // the first. A different kind on the same pixel is allowed.
        return {};
    }
    return withoutNoOps(std::move(edit));
}

LevelEdit LevelDocument::eraseCells(sf::Vector2i corner, sf::Vector2i otherCorner) const {
    const auto [first, last] = ordered(corner, otherCorner);
    // The far edges are the starts of the next column and row, and the rectangle excludes them:
    // columns 2 to 4 cover x 110 to 274.
    const sf::IntRect pixels(LevelSource::columnX(first.x), LevelSource::rowY(first.y),
                             LevelSource::columnX(last.x + 1) - LevelSource::columnX(first.x),
                             LevelSource::rowY(last.y + 1) - LevelSource::rowY(first.y));
    LevelEdit edit;
    for (const LevelMarker& standing : markers_) {
        bool hit = false;
        // A grid item counts by its foot, so a pipe whose top merely reaches into the rectangle
        // stays, while one with either foot column in it goes.
        if (isGridKind(standing.kind)) {
            const sf::Vector2i cell = cellOf(standing);
            hit = cell.y >= first.y && cell.y <= last.y && cell.x <= last.x &&
                  cell.x + cellsWide(standing.kind) - 1 >= first.x;
        } else {
            hit = pixels.contains(standing.x, standing.y);
        }
        if (hit) {
            edit.removed.push_back(standing);
        }
    }
    return edit;
}

LevelEdit LevelDocument::eraseAt(sf::Vector2i pixel) const {
    LevelEdit edit;
    if (const auto found = at(pixel)) {
        edit.removed.push_back(*found);
    }
    return edit;
}

std::optional<LevelMarker> LevelDocument::at(sf::Vector2i pixel) const {
    std::optional<LevelMarker> found;
    for (const LevelMarker& marker : markers_) {
        const auto& entry = MarkerCatalog::entry(marker.kind);
        if (!sf::IntRect(marker.x, marker.y, entry.width, entry.height).contains(pixel)) {
            continue;
        }
        // With >=, a later marker of the same layer replaces an earlier one, which makes the last
        // in scan order win; a lower layer never displaces a higher one.
        if (!found || layerOf(marker.kind) >= layerOf(found->kind)) {
            found = marker;
        }
    }
    return found;
}

LevelDocument::Clipboard LevelDocument::copyColumns(int first, int last) const {
    if (first > last) {
        std::swap(first, last);
    }
    Clipboard clipboard;
    clipboard.columns = last - first + 1;
    const int left = LevelSource::columnX(first);
    const int right = LevelSource::columnX(last + 1);
    for (const LevelMarker& marker : markers_) {
        // Only the marker's x counts, so a pipe that starts one column before the stretch is not
        // copied. Rows stay absolute: for columns 4 to 6, a marker at x 275 is kept as 55 with its
        // y unchanged.
        if (marker.x >= left && marker.x < right) {
            clipboard.markers.push_back({marker.kind, marker.x - left, marker.y, 0});
        }
    }
    return clipboard;
}

LevelEdit LevelDocument::paste(const Clipboard& clipboard, int column) const {
    LevelEdit edit;
    const int left = LevelSource::columnX(column);
    const int right = LevelSource::columnX(column + clipboard.columns);
    bool movesPole = false;
    for (const LevelMarker& marker : clipboard.markers) {
        const LevelMarker placed{marker.kind, marker.x + left, marker.y, 0};
        // A pole left out here does not set movesPole, so a level pole standing outside the
        // stretch is kept.
        if (inside(placed.x, placed.y)) {
            edit.added.push_back(placed);
            movesPole = movesPole || placed.kind == MarkerKind::Pole;
        }
    }
    for (const LevelMarker& standing : markers_) {
        // A pipe whose foot begins just before the stretch still stands in it: the stretch comes in whole, empty
        // cells too, so no half of a pipe is left in it.
        const bool inStretch = isGridKind(standing.kind)
                                   ? cellOf(standing).x <= column + clipboard.columns - 1 &&
                                         cellOf(standing).x + cellsWide(standing.kind) - 1 >= column
                                   : standing.x >= left && standing.x < right;
        // A pasted pipe at the stretch's last column reaches one cell past it, over what stands there.
        const bool footMeets =
            isGridKind(standing.kind) && std::any_of(edit.added.begin(), edit.added.end(), [&](const LevelMarker& m) {
                // The kind check matters: feetMeet would accept an object of width zero whose cell
                // is a standing pipe's second column, and the pipe would be removed for it.
                return isGridKind(m.kind) && feetMeet(standing, m);
            });
        const bool secondPole = movesPole && standing.kind == MarkerKind::Pole;
        if (inStretch || footMeets || secondPole) {
            edit.removed.push_back(standing);
        }
    }
    return withoutNoOps(std::move(edit));
}

std::vector<LevelProblem> LevelDocument::problems() const {
    std::size_t count = 0;
    return problems(count);
}

std::vector<LevelProblem> LevelDocument::problems(std::size_t& count) const {
    std::vector<LevelMarkers::Marker> pixels;
    pixels.reserve(markers_.size());
    for (const LevelMarker& marker : markers_) {
        // The checker takes pixels with catalog colours, as an image would give them. The casts
        // need coordinates of 0 or more, which inside() ensures for markers planned here.
        pixels.push_back({static_cast<unsigned>(marker.x), static_cast<unsigned>(marker.y),
                          MarkerColour::find(MarkerCatalog::entry(marker.kind).colour)});
    }
    std::vector<LevelProblem> problems;
    count = LevelChecker::check(pixels, static_cast<unsigned>(width_), problems);
    return problems;
}

void LevelDocument::apply(const LevelEdit& edit) {
    for (const LevelMarker& marker : edit.removed) {
        remove(marker);
    }
    for (const LevelMarker& marker : edit.added) {
        insert(marker);
    }
}

// Mirrors apply and expects the level as apply left it; a marker that is no longer there is passed
// over silently by remove.
void LevelDocument::revert(const LevelEdit& edit) {
    for (const LevelMarker& marker : edit.added) {
        remove(marker);
    }
    for (const LevelMarker& marker : edit.removed) {
        insert(marker);
    }
}

// Takes out one match only, so of two identical markers the second remains unless the edit lists
// it too.
void LevelDocument::remove(const LevelMarker& marker) {
    const auto found = std::find_if(markers_.begin(), markers_.end(), [&](const LevelMarker& standing) {
        return LevelDocument::sameMarker(standing, marker);
    });
    if (found != markers_.end()) {
        markers_.erase(found);
    }
}

void LevelDocument::insert(const LevelMarker& marker) {
    // upper_bound puts the new marker after any on the same pixel, so within a layer at() picks
    // the newcomer.
    const auto place =
        std::upper_bound(markers_.begin(), markers_.end(), marker,
                         [](const LevelMarker& a, const LevelMarker& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    markers_.insert(place, marker);
}

// The enum's order is what at() compares, from back to front. A kind not named here counts as an
// item, so a new enemy or piece of scenery has to be added to its list.
LevelDocument::Layer LevelDocument::layerOf(MarkerKind kind) {
    switch (kind) {
    case MarkerKind::Glumpet:
    case MarkerKind::Torvik:
        return Layer::Enemy;
    case MarkerKind::CloudSmall:
    case MarkerKind::CloudMedium:
    case MarkerKind::CloudBig:
    case MarkerKind::BushSmall:
    case MarkerKind::BushMedium:
    case MarkerKind::BushBig:
    case MarkerKind::HillSmall:
    case MarkerKind::HillBig:
        return Layer::Scenery;
    default:
        return Layer::Item;
    }
}

bool LevelDocument::sameMarker(const LevelMarker& a, const LevelMarker& b) {
    return a.kind == b.kind && a.x == b.x && a.y == b.y;
}
