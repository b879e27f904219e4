// The level editor's document: each operation's placement and what it replaces, picking under the cursor, copy and
// paste, the source round trip and the live check.

#include "editor/LevelDocument.h"

#include "level/LevelFixture.h"
#include "levelsource/LevelChecker.h"
#include "levelsource/LevelImageWriter.h"
#include "levelsource/MarkerCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

const std::string kShippedSource = std::string(PELLIMOR_SOURCE_DIR) + "/tools/level/1-1.level";
// Must agree with the size line of kSmallLevel. Columns are 55 pixels wide, so 1100 / 55 = 20, and
// x 1100 is the first pixel outside the image.
constexpr int kWidth = 1100;  // 20 columns
constexpr int kHeight = 768;

using Placement = std::tuple<MarkerKind, int, int>;

LevelDocument parsed(const std::string& text) {
    std::istringstream in(text);
    return LevelDocument(LevelSource::parse(in));
}

LevelDocument shipped() {
    std::ifstream in(kShippedSource);
    return LevelDocument(LevelSource::parse(in));
}

// Turns markers into tuples that GoogleTest can compare and print. The order is kept, so the
// expected lists below also fix the order in which an operation reports its markers.
std::vector<Placement> placements(const std::vector<LevelMarker>& markers) {
    std::vector<Placement> result;
    for (const auto& marker : markers) {
        result.emplace_back(marker.kind, marker.x, marker.y);
    }
    return result;
}

// A small level: a row of ground with a small pipe on it, a brick above, a Glumpet and a cloud.
const char* const kSmallLevel =
    "size 1100 768\n"
    "grid 0\n"
    " 7|....B\n"
    "10|..11\n"
    "11|##########\n"
    "end\n"
    "glumpet 400 600\n"
    "cloud small 100 100\n";

// Puts place and message into one string, such as "100, 600: ...", so that two lists of problems
// can be compared whole and a failure is readable.
std::vector<std::string> findings(const std::vector<LevelProblem>& problems) {
    std::vector<std::string> result;
    for (const LevelProblem& problem : problems) {
        result.push_back(std::to_string(problem.at.x) + ", " + std::to_string(problem.at.y) + ": " + problem.message);
    }
    return result;
}

// The document comes in by value: the edit is applied to a copy, and the caller's level stays as
// the edit was planned against it.
LevelDocument edited(const LevelEdit& edit, LevelDocument document) {
    document.apply(edit);
    return document;
}

TEST(LevelDocumentTest, GridItemsStandInTheirCellAndReplaceWhatStoodThere) {
    // Placing plans an edit and leaves the level alone, so one level serves all the rows. Row r of
    // the grid starts at y 45 + 55 * r: the brick in column 4, row 7 has its marker at 220, 430.
    const LevelDocument level = parsed(kSmallLevel);
    struct Case {
        const char* what;
        MarkerKind kind;
        int column, row;
        std::vector<Placement> removed;
        std::vector<Placement> added;
    };
    // A pipe is named by the cell of its left foot and takes two columns. The small one in column
    // 2 also fills column 3, so a stair there removes the whole pipe, and a medium pipe in column
    // 1 meets it in column 2. Column 20 is the first one outside the image.
    const std::vector<Case> cases = {
        {"brick on an empty cell", MarkerKind::Brick, 6, 7, {}, {{MarkerKind::Brick, 330, 430}}},
        {"coin block over the brick",
         MarkerKind::CoinQuestion,
         4,
         7,
         {{MarkerKind::Brick, 220, 430}},
         {{MarkerKind::CoinQuestion, 220, 430}}},
        {"stair on the pipe's second foot cell",
         MarkerKind::Stair,
         3,
         10,
         {{MarkerKind::PipeSmall, 110, 540}},
         {{MarkerKind::Stair, 165, 595}}},
        {"big pipe's marker at its top", MarkerKind::PipeBig, 6, 10, {}, {{MarkerKind::PipeBig, 330, 425}}},
        {"medium pipe half over the small one",
         MarkerKind::PipeMedium,
         1,
         10,
         {{MarkerKind::PipeSmall, 110, 540}},
         {{MarkerKind::PipeMedium, 55, 480}}},
        {"the same item again changes nothing", MarkerKind::Floor, 0, 11, {}, {}},
        {"an object kind is no grid item", MarkerKind::Glumpet, 0, 7, {}, {}},
        {"a pipe past the image's right edge", MarkerKind::PipeSmall, 20, 10, {}, {}},
    };
    for (const Case& c : cases) {
        // A pipe's marker stands at its top, above the foot cell it is placed by. With the foot in
        // row 10, at y 595, the small pipe's marker is 55 pixels higher at 540, the medium one's
        // 115 higher at 480 and the big one's 170 higher at 425.
        const LevelEdit edit = level.placeGrid(c.kind, c.column, c.row);
        EXPECT_EQ(placements(edit.removed), c.removed) << c.what;
        EXPECT_EQ(placements(edit.added), c.added) << c.what;
    }
}

TEST(LevelDocumentTest, ObjectsStandAtTheirPixelAndThePoleMoves) {
    LevelDocument level = parsed(std::string(kSmallLevel) + "pole 800 129\n");
    // Objects keep the pixel they are given: x 700 is no multiple of 55 and is not moved to a
    // column's edge.
    const LevelEdit torvik = level.placeObject(MarkerKind::Torvik, 700, 575);
    EXPECT_TRUE(torvik.removed.empty());
    EXPECT_EQ(placements(torvik.added), (std::vector<Placement>{{MarkerKind::Torvik, 700, 575}}));

    // A level keeps one pole, so placing another also removes the old one, in the same edit, and
    // one undo can bring it back.
    const LevelEdit pole = level.placeObject(MarkerKind::Pole, 900, 129);
    EXPECT_EQ(placements(pole.removed), (std::vector<Placement>{{MarkerKind::Pole, 800, 129}}));
    EXPECT_EQ(placements(pole.added), (std::vector<Placement>{{MarkerKind::Pole, 900, 129}}));

    EXPECT_TRUE(level.placeObject(MarkerKind::Glumpet, 400, 600).empty()) << "already there";
    EXPECT_TRUE(level.placeObject(MarkerKind::Glumpet, kWidth, 600).empty()) << "outside the image";
    EXPECT_TRUE(level.placeObject(MarkerKind::Brick, 10, 10).empty()) << "a grid kind";
}

TEST(LevelDocumentTest, PicksAndErasesTheTopmostItemUnderThePixel) {
    // The Glumpet stands in front of the ground block; the cloud is behind the brick placed over it.
    LevelDocument level = parsed(kSmallLevel);
    // Its marker is 20 pixels above the ground's top at y 650, so the two pictures overlap at 440,
    // 660. At 400, 660 the ground is found: this Glumpet starts at x 430, and the one at 400, 600
    // ends higher up.
    level.apply(level.placeObject(MarkerKind::Glumpet, 430, 630));
    // The brick covers x 110 to 164 from y 100. The cloud's marker at 100, 100 lies in column 1
    // and so survives; its picture shows again to the right of the brick, at 200, 120.
    level.apply(level.placeGrid(MarkerKind::Brick, 2, 1));
    struct Case {
        sf::Vector2i pixel;
        std::optional<Placement> found;
    };
    const std::vector<Case> cases = {
        {{440, 660}, Placement{MarkerKind::Glumpet, 430, 630}},
        {{400, 660}, Placement{MarkerKind::Floor, 385, 650}},
        {{140, 140}, Placement{MarkerKind::Brick, 110, 100}},
        {{200, 120}, Placement{MarkerKind::CloudSmall, 100, 100}},
        {{139, 570}, Placement{MarkerKind::PipeSmall, 110, 540}},
        {{600, 300}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto found = level.at(c.pixel);
        // Has to stop the test on a mismatch, since the branch below reads both optionals.
        ASSERT_EQ(found.has_value(), c.found.has_value()) << c.pixel.x << ", " << c.pixel.y;
        if (found) {
            EXPECT_EQ(Placement(found->kind, found->x, found->y), *c.found) << c.pixel.x << ", " << c.pixel.y;
            // Erasing must take the very item that picking reports, and nothing lying behind it.
            EXPECT_EQ(placements(level.eraseAt(c.pixel).removed), std::vector<Placement>{*c.found});
        } else {
            EXPECT_TRUE(level.eraseAt(c.pixel).empty());
        }
    }
}

// Two items of one layer over each other: the one the loader reads last (the lower marker, or on one row the one
// further right) is in front and is the one picked, whichever of them was placed first.
TEST(LevelDocumentTest, AmongOverlappingItemsOfOneLayerTheOneReadLastIsPicked) {
    struct Case {
        const char* what;
        Placement back;
        Placement front;
    };
    const std::vector<Case> cases = {
        {"a brick inside a big pipe's picture", {MarkerKind::PipeBig, 330, 425}, {MarkerKind::Brick, 330, 540}},
        {"two enemies", {MarkerKind::Torvik, 600, 560}, {MarkerKind::Glumpet, 610, 580}},
        {"two enemies on one row", {MarkerKind::Glumpet, 600, 580}, {MarkerKind::Torvik, 610, 580}},
        {"a bush over a cloud", {MarkerKind::CloudSmall, 700, 300}, {MarkerKind::BushSmall, 710, 310}},
    };
    const auto place = [](LevelDocument& level, const Placement& what) {
        const auto [kind, x, y] = what;
        if (LevelDocument::isGridKind(kind)) {
            level.apply(level.placeGrid(kind, x / LevelSource::kCellSize, LevelDocument::cellOf({kind, x, y, 0}).y));
        } else {
            level.apply(level.placeObject(kind, x, y));
        }
    };
    for (const Case& c : cases) {
        for (const bool backFirst : {true, false}) {
            LevelDocument level = parsed(kSmallLevel);
            place(level, backFirst ? c.back : c.front);
            place(level, backFirst ? c.front : c.back);
            const auto [kind, x, y] = c.front;
            const sf::Vector2i pixel(x + 2, y + 2);
            const auto found = level.at(pixel);
            ASSERT_TRUE(found) << c.what;
            EXPECT_EQ(Placement(found->kind, found->x, found->y), c.front) << c.what << (backFirst ? "" : ", reversed");
            EXPECT_EQ(placements(level.eraseAt(pixel).removed), std::vector<Placement>{c.front}) << c.what;
        }
    }
}

TEST(LevelDocumentTest, FillsAndErasesRectanglesOfCells) {
    const LevelDocument level = parsed(kSmallLevel);
    // Corners in either order; pipes every second column, the last one left out when it would stick out.
    const LevelEdit stairs = level.fillCells(MarkerKind::Stair, {5, 10}, {3, 9});
    // The pipe fills both row 9 and row 10 of column 3, two cells of the rectangle, yet it is
    // listed once. All six cells, columns 3 to 5 in two rows, get a stair.
    EXPECT_EQ(placements(stairs.removed), (std::vector<Placement>{{MarkerKind::PipeSmall, 110, 540}}));
    EXPECT_EQ(stairs.added.size(), 6u);
    // Pipes start in columns 6 and 8, x 330 and 440. One in column 10 would need column 11, which
    // lies outside the rectangle.
    const LevelEdit pipes = level.fillCells(MarkerKind::PipeSmall, {6, 10}, {10, 10});
    EXPECT_EQ(placements(pipes.added),
              (std::vector<Placement>{{MarkerKind::PipeSmall, 330, 540}, {MarkerKind::PipeSmall, 440, 540}}));

    // Rows 7 to 11 of columns 3 to 7: the brick, the pipe (its foot reaches column 3), the Glumpet's marker pixel
    // and five ground blocks; the cloud above and the ground of column 2 stay.
    const LevelEdit erased = level.eraseCells({7, 11}, {3, 7});
    const LevelDocument after = edited(erased, level);
    EXPECT_EQ(erased.removed.size(), 8u);
    // Column 2 is outside the rectangle, but the pipe goes as a whole, so its left half is gone
    // too while the ground below it stays.
    EXPECT_FALSE(after.at({110 + 5, 600}).has_value());
    EXPECT_TRUE(after.at({110 + 5, 660}).has_value());
    EXPECT_TRUE(after.at({120, 120}).has_value());
}

TEST(LevelDocumentTest, CopiesAStretchOfColumnsAndPastesItOverAnother) {
    LevelDocument level = parsed(std::string(kSmallLevel) + "pole 250 129\n");
    // The columns may come in either order. In the clipboard x counts from the left edge of the
    // stretch and y is kept: the pole at 250 becomes 250 - 110 = 140, and the pipe at 110 becomes
    // 0.
    const LevelDocument::Clipboard clipboard = level.copyColumns(4, 2);  // columns 2 to 4, x 110 to 274
    EXPECT_EQ(clipboard.columns, 3);
    EXPECT_EQ(placements(clipboard.markers), (std::vector<Placement>{{MarkerKind::Pole, 140, 129},
                                                                     {MarkerKind::Brick, 110, 430},
                                                                     {MarkerKind::PipeSmall, 0, 540},
                                                                     {MarkerKind::Floor, 0, 650},
                                                                     {MarkerKind::Floor, 55, 650},
                                                                     {MarkerKind::Floor, 110, 650}}));

    // Pasted at column 6 (x 330 to 494): the three ground blocks and the Glumpet there give way, and the pole moves.
    level.apply(level.paste(clipboard, 6));
    // The old pole at x 250 is in column 4, outside the stretch pasted over, and must go all the
    // same: a paste that brings a pole moves it as placing one does.
    const auto poles = std::count_if(level.markers().begin(), level.markers().end(),
                                     [](const LevelMarker& m) { return m.kind == MarkerKind::Pole; });
    EXPECT_EQ(poles, 1);
    // The paste adds 330 to each x, so the pole lands at 140 + 330 = 470.
    EXPECT_EQ(level.at({480, 140})->kind, MarkerKind::Pole);
    EXPECT_EQ(level.at({340, 560})->kind, MarkerKind::PipeSmall);
    // The pixel is right of the pasted pipe, whose two columns end at x 439, and above the ground,
    // so nothing else can be found there.
    EXPECT_EQ(level.at({450, 620}), std::nullopt) << "the Glumpet at x 400 was in the stretch";

    // Pasted at the right edge, what would fall outside the image is left out.
    const LevelEdit atEdge = level.paste(clipboard, 19);
    // Column 19 starts at x 1045. The pole, the brick and the other two ground blocks would get x
    // 1100 or more and are dropped. The marker's pixel decides: the pipe stays although its second
    // column would begin at 1100.
    EXPECT_EQ(placements(atEdge.added),
              (std::vector<Placement>{{MarkerKind::PipeSmall, 1045, 540}, {MarkerKind::Floor, 1045, 650}}));
}

// A pasted stretch over any cell of a pipe's two-cell foot takes the pipe away: over its first cell or its second
// (the pipe standing half before the stretch), whatever the stretch holds in that row, and a pasted pipe whose own
// foot reaches past the stretch's last column.
TEST(LevelDocumentTest, APasteOverEitherCellOfAPipesFootTakesThePipeAway) {
    const LevelDocument level = parsed(kSmallLevel);  // its small pipe's foot fills columns 2 and 3 of row 10
    const Placement pipe{MarkerKind::PipeSmall, 110, 540};
    const auto oneColumn = [](MarkerKind kind) {
        LevelDocument::Clipboard clipboard;
        clipboard.columns = 1;
        clipboard.markers.push_back({kind, 0, LevelSource::rowY(11) - MarkerCatalog::entry(kind).height, 0});
        return clipboard;
    };
    struct Case {
        const char* what;
        MarkerKind pasted;
        int column;
        bool pipeGoes;
    };
    const std::vector<Case> cases = {
        {"a stair over the foot's first cell", MarkerKind::Stair, 2, true},
        {"a stair over the foot's second cell", MarkerKind::Stair, 3, true},
        {"an enemy in the column of the foot's second cell", MarkerKind::Glumpet, 3, true},
        {"a stair beside the foot", MarkerKind::Stair, 4, false},
        {"a stair before the foot", MarkerKind::Stair, 1, false},
        {"a pipe reaching from the column before into the foot", MarkerKind::PipeSmall, 1, true},
        {"a pipe reaching from the foot's second cell past it", MarkerKind::PipeSmall, 3, true},
        {"a pipe ending just before the foot", MarkerKind::PipeSmall, 0, false},
    };
    for (const Case& c : cases) {
        const LevelDocument::Clipboard clipboard = oneColumn(c.pasted);
        const LevelEdit edit = level.paste(clipboard, c.column);
        const std::vector<Placement> removed = placements(edit.removed);
        EXPECT_EQ(std::count(removed.begin(), removed.end(), pipe), c.pipeGoes ? 1 : 0) << c.what;
        const LevelDocument after = edited(edit, level);
        const auto standing = placements(after.markers());
        EXPECT_EQ(std::count(standing.begin(), standing.end(), pipe), c.pipeGoes ? 0 : 1) << c.what;
        EXPECT_EQ(std::count(standing.begin(), standing.end(),
                             Placement{c.pasted, LevelSource::columnX(c.column), clipboard.markers[0].y}),
                  1)
            << c.what;
        // Whatever the paste did, no two feet share a cell: the level reads back from its text as it stands.
        EXPECT_EQ(placements(parsed(after.text()).markers()), standing) << c.what;
    }
}

TEST(LevelDocumentTest, TextReadsBackAsTheSameLevel) {
    // The shipped level, and a source with odd layout: strips out of order, blank rows, comments after statements,
    // a pipe across two strips' columns and trailing blanks.
    const std::vector<std::string> sources = {
        [] {
            // Takes the file's raw text, not a parsed level, so both sources go through the same
            // parser in the loop.
            std::ifstream in(kShippedSource);
            std::ostringstream text;
            text << in.rdbuf();
            return text.str();
        }(),
        "\n# odd one\n\n#   kept as written\n\nsize 3000 768\n"
        "grid 30\n11|   ##..#   \n\n 3|?\nend\n"
        "torvik 900 575   # a remark\n"
        "grid 0\n10|.......................................22\n11|#\nend\n"
        "cloud big 2000 60\nbush small 5 595\n",
    };
    for (const std::string& source : sources) {
        const LevelDocument level = parsed(source);
        // The written text need not equal the source, whose layout may be odd. What must hold is
        // that reading it gives the same level, and that writing that level again gives the same
        // text, so a second save changes nothing.
        const LevelDocument again = parsed(level.text());
        EXPECT_EQ(placements(again.markers()), placements(level.markers()));
        EXPECT_EQ(again.openingComment(), level.openingComment());
        EXPECT_EQ(again.width(), level.width());
        EXPECT_EQ(again.text(), level.text());
    }
    // Blank lines before and after the opening comment are dropped, the one inside it is kept, and
    // the spaces after # stay. The remark behind the torvik statement is no part of it.
    EXPECT_EQ(parsed(sources[1]).openingComment(), (std::vector<std::string>{"# odd one", "", "#   kept as written"}));
}

TEST(LevelDocumentTest, ProblemsPointAtWhatIsWrongAsTheLevelStands) {
    level_fixture::keepGraphicsContext();
    LevelDocument level = shipped();
    // With no problem at the start, whatever a row finds comes from that row's edit.
    ASSERT_TRUE(level.problems().empty());
    struct Case {
        const char* what;
        LevelEdit edit;
        sf::Vector2i at;
        const char* says;
    };
    // All edits are planned against the unchanged level. A problem with no place of its own, such
    // as the missing pole, is reported at 0, 0. The cloud of the last row goes to y 595 + 55 =
    // 650, onto the marker of the ground block in column 0, row 11.
    const std::vector<Case> cases = {
        {"a bush hidden in the columns a block skips",
         level.placeObject(MarkerKind::BushSmall, 20, 650),
         {20, 650},
         "never read"},
        {"no ground under the start", level.eraseCells({0, 11}, {3, 12}), {100, 600}, "nothing below"},
        {"no pole", level.eraseAt({10630, 300}), {0, 0}, "no flag pole"},
        {"two markers on one pixel", level.placeObject(MarkerKind::CloudSmall, 0, 595 + 55), {0, 650}, "same pixel"},
    };
    for (const Case& c : cases) {
        // An edit that hit nothing would leave the level as it was and the row without meaning.
        ASSERT_FALSE(c.edit.empty()) << c.what;
        // Each row works on its own copy, so the mistakes do not add up from row to row.
        const auto problems = edited(c.edit, level).problems();
        const auto found = std::find_if(problems.begin(), problems.end(), [&](const LevelProblem& problem) {
            // Both the place and a piece of the message must fit; further problems caused by the
            // same edit are allowed.
            return problem.at == c.at && problem.message.find(c.says) != std::string::npos;
        });
        EXPECT_NE(found, problems.end()) << c.what;
        // Read from the markers alone, the check finds what it finds in the image the level builds, where an image
        // can hold the level at all.
        if (std::string(c.says) != "same pixel") {
            std::vector<LevelProblem> inImage;
            LevelChecker::check(LevelImageWriter::render(edited(c.edit, level).source()), inImage);
            EXPECT_EQ(findings(problems), findings(inImage)) << c.what;
        }
    }
}

}  // namespace
