#pragma once

#include "editor/LevelEdit.h"
#include "levelsource/LevelProblem.h"
#include "levelsource/LevelSource.h"

#include <SFML/System/Vector2.hpp>

#include <optional>
#include <string>
#include <vector>

// The level the editor works on: the image size, the markers (kind and top-left pixel, in the loader's scan order)
// and the opening comment of its source. Every editing operation is planned as a LevelEdit against the level as it
// stands and changes nothing until apply(); the EditStack applies it and keeps it for undo. An edit that would change
// nothing comes back empty.
//
// Grid items (blocks, stairs, pipes) stand in cells: column C at x 55 C, row R at y 45 + 55 R. A block fills its
// cell; a pipe's foot fills two cells side by side and its marker sits at its top, as the level source places it.
// Objects (enemies, the pole, scenery) stand at any pixel inside the image.
class LevelDocument {
public:
    // A stretch of columns taken by copyColumns: its markers, with x counted from the stretch's first column.
    struct Clipboard {
        int columns = 0;
        std::vector<LevelMarker> markers;
    };

    LevelDocument() = default;
    explicit LevelDocument(const LevelSource& source);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<LevelMarker>& markers() const { return markers_; }
    const std::vector<std::string>& openingComment() const { return openingComment_; }

    // The level as LevelSource holds it, and as the text of its source (LevelSourceWriter's layout). The text reads
    // back to the same markers unless two of them hide each other, which problems() reports; save refuses it then.
    // A level read from an image may hold a block off the source's grid, which has no text: std::logic_error.
    LevelSource source() const;
    std::string text() const;

    static bool isGridKind(MarkerKind kind);
    // What the player sees in front where item boxes overlap, from the back: the scenery, the blocks, pipes and
    // pole, the enemies. The cursor picks the frontmost; the editor draws them in this order.
    enum class Layer { Scenery, Item, Enemy };
    static constexpr int kLayers = 3;
    static Layer layerOf(MarkerKind kind);
    // The same marker: kind and pixel (the source line it came from does not count).
    static bool sameMarker(const LevelMarker& a, const LevelMarker& b);
    // The cell a grid marker's foot stands in (its first cell, for a pipe).
    static sf::Vector2i cellOf(const LevelMarker& marker);

    // A grid item at (column, row), replacing every grid item whose foot shares a cell with it. Empty when the kind
    // is not a grid kind or the item would not lie inside the image.
    LevelEdit placeGrid(MarkerKind kind, int column, int row) const;
    // An object at pixel (x, y); a pole moves the level's pole there, since a level has one. Empty for a grid kind or
    // a pixel outside the image.
    LevelEdit placeObject(MarkerKind kind, int x, int y) const;
    // Every cell of the rectangle between two corner cells filled with `kind` (pipes every second column).
    LevelEdit fillCells(MarkerKind kind, sf::Vector2i corner, sf::Vector2i otherCorner) const;
    // Takes away the grid items with a foot cell in the rectangle and the objects whose marker pixel lies in it.
    LevelEdit eraseCells(sf::Vector2i corner, sf::Vector2i otherCorner) const;
    // Takes away the marker at(pixel) finds.
    LevelEdit eraseAt(sf::Vector2i pixel) const;

    // The topmost marker whose item box (MarkerCatalog's size) holds `pixel`: enemies above blocks, pipes and the
    // pole, those above scenery; among equals the one the loader reads last.
    std::optional<LevelMarker> at(sf::Vector2i pixel) const;

    // Every marker whose x lies in columns first..last (either order).
    Clipboard copyColumns(int first, int last) const;
    // The clipboard's markers put at `column`, replacing every marker that stands in the columns they cover. A pole
    // among them moves the level's pole; markers that would fall outside the image are left out.
    LevelEdit paste(const Clipboard& clipboard, int column) const;

    // The level check's findings for the level as it stands, each at its marker's pixel: what `pellimor-level check`
    // reports of the image it would build, and two markers on one pixel, which an image cannot hold. It paints no
    // image and builds the level's items from the markers, as the game does: about 6 ms for the shipped level in an
    // unoptimised build, cheap enough after each edit but not every frame. The items load their textures (kept after
    // the first call), so it needs a graphics context, which the editor's window gives.
    std::vector<LevelProblem> problems() const;
    // The same, with `count` set to how many findings there are in all: past LevelChecker::kMaxListed only the first
    // are listed.
    std::vector<LevelProblem> problems(std::size_t& count) const;

    void apply(const LevelEdit& edit);
    void revert(const LevelEdit& edit);

private:
    bool inside(int x, int y) const;
    void remove(const LevelMarker& marker);
    void insert(const LevelMarker& marker);

    int width_ = 0;
    int height_ = 0;
    std::vector<LevelMarker> markers_;  // in the loader's scan order
    std::vector<std::string> openingComment_;
};
