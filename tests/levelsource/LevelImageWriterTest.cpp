// The image writer: the one opaque pixel of the marker's own colour at each item's corner, exactly where the
// game's loader looks for it.

#include "levelsource/LevelImageWriter.h"

#include "level/MarkerColour.h"
#include "levelsource/LevelSource.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

LevelSource parse(const std::string& text) {
    std::istringstream in(text);
    return LevelSource::parse(in);
}

// An object statement and the row of the game's colour table the loader must find in its pixel.
struct ObjectColour {
    std::string statement;
    const char* gameRow;
};

void PrintTo(const ObjectColour& marker, std::ostream* out) {
    *out << marker.statement;
}

// The colour the game's loader looks for in the named row; every marker pixel is written fully opaque.
sf::Color gameColour(const char* gameRow) {
    const MarkerColour* row = MarkerColours::named(gameRow);
    EXPECT_NE(row, nullptr) << gameRow;
    return row == nullptr ? sf::Color::Transparent : toColor(row->colour);
}

class LevelImageWriterTest : public testing::TestWithParam<ObjectColour> {};

TEST_P(LevelImageWriterTest, PaintsOneOpaquePixelOfTheMarkersColour) {
    const auto level = parse("size 4 3\n" + GetParam().statement + " 1 2\n");
    const auto image = LevelImageWriter::render(level);
    const sf::Color colour = gameColour(GetParam().gameRow);
    EXPECT_EQ(colour.a, 255);
    ASSERT_EQ(image.getSize(), sf::Vector2u(4, 3));
    for (unsigned y = 0; y < 3; ++y) {
        for (unsigned x = 0; x < 4; ++x) {
            const bool marker = x == 1 && y == 2;
            EXPECT_EQ(image.getPixel(x, y), marker ? colour : sf::Color::Transparent)
                << "pixel (" << x << ", " << y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Objects, LevelImageWriterTest,
    testing::Values(ObjectColour{"pole", "flag pole"}, ObjectColour{"glumpet", "Glumpet start"},
                    ObjectColour{"torvik", "Torvik start"}, ObjectColour{"cloud small", "small cloud"},
                    ObjectColour{"cloud medium", "medium cloud"}, ObjectColour{"cloud big", "big cloud"},
                    ObjectColour{"bush small", "small bush"}, ObjectColour{"bush medium", "medium bush"},
                    ObjectColour{"bush big", "big bush"}, ObjectColour{"hill small", "small hill"},
                    ObjectColour{"hill big", "big hill"}));

TEST(LevelImageWriterTest, PaintsEveryGridItemInItsColour) {
    // One item per row, at column 0, each on a row of its own so no skip hides another.
    const auto level = parse(
        "size 60 768\ngrid 0\n"
        " 0|#\n 1|B\n 2|?\n 3|M\n 4|U\n 5|S\n 8|11\n10|22\n12|33\n"
        "end\n");
    const auto image = LevelImageWriter::render(level);
    const struct {
        unsigned y;
        const char* gameRow;
    } expected[] = {
        {45, "ground block"},
        {100, "brick"},
        {155, "coin block"},
        {210, "mushroom block"},
        {265, "hidden one-up block"},
        {320, "stair block"},
        {430, "small pipe"},
        {480, "medium pipe"},
        {535, "big pipe"},
    };
    for (const auto& item : expected) {
        EXPECT_EQ(image.getPixel(0, item.y), gameColour(item.gameRow)) << "row y " << item.y;
    }
}

}  // namespace

namespace {

// A level put together from parts (the editor's, from an image) is checked before the image library is asked for its
// pixels: past the bounds it gives an empty image, and a marker off the image is left out instead of written past it.
TEST(LevelImageWriterTest, ALevelFromPartsPastTheBoundsIsAnEmptyImage) {
    const std::vector<LevelMarker> one{{MarkerKind::Glumpet, 0, 0, 0}};
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{
             {65537, 65536}, {1650, 2147483647}, {30000, 30000}, {0, 768}, {-1, 768}, {65536, 257}}) {
        const sf::Image image = LevelImageWriter::render(LevelSource(width, height, one, {}));
        EXPECT_EQ(image.getSize(), sf::Vector2u(0, 0)) << width << " x " << height;
    }
    const std::vector<LevelMarker> outside{{MarkerKind::Glumpet, 800, 10, 0},
                                           {MarkerKind::Glumpet, -1, 10, 0},
                                           {MarkerKind::Glumpet, 10, 768, 0},
                                           {MarkerKind::Glumpet, 10, 10, 0}};
    const sf::Image image = LevelImageWriter::render(LevelSource(800, 768, outside, {}));
    ASSERT_EQ(image.getSize(), sf::Vector2u(800, 768));
    EXPECT_EQ(image.getPixel(10, 10), gameColour("Glumpet start"));
    EXPECT_EQ(image.getPixel(799, 10), sf::Color::Transparent);
}

}  // namespace
