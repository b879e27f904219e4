// The markers a source gives without being painted: the very list, and so the very level, that the scan of the
// painted image gives.

#include "levelsource/LevelSourceMarkers.h"

#include "items/Block.h"
#include "level/EnemySpawn.h"
#include "level/GameItemsManager.h"
#include "level/LevelFixture.h"
#include "level/LevelMarkers.h"
#include "level/MapLoader.h"
#include "levelsource/LevelImageWriter.h"
#include "levelsource/LevelSource.h"
#include "sprites/SizeableItem.h"
#include "sprites/TypeCode.h"
#include "world/LevelFile.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using K = MarkerKind;

// The list the game read from a source before: its painted image, scanned.
std::vector<LevelMarkers::Marker> paintedAndScanned(const LevelSource& level) {
    std::vector<LevelMarkers::Marker> markers;
    LevelMarkers::scan(LevelImageWriter::render(level), markers);
    return markers;
}

std::vector<LevelMarkers::Marker> direct(const LevelSource& level) {
    std::vector<LevelMarkers::Marker> markers;
    LevelSourceMarkers::append(level, markers);
    return markers;
}

std::string describe(const std::vector<LevelMarkers::Marker>& markers) {
    std::ostringstream out;
    for (const LevelMarkers::Marker& marker : markers) {
        out << marker.row->name << " (" << marker.x << ", " << marker.y << ")\n";
    }
    return out.str();
}

// A level put together from parts, as the editor makes one: nothing is checked, so it may hold what a parsed
// source never does.
struct PartsCase {
    const char* name;
    int width;
    int height;
    std::vector<LevelMarker> markers;
    std::size_t read;  // how many markers the game reads
};

void PrintTo(const PartsCase& test, std::ostream* out) {
    *out << test.name;
}

class FromParts : public testing::TestWithParam<PartsCase> {};

TEST_P(FromParts, GiveWhatThePaintedImageScansTo) {
    const PartsCase& test = GetParam();
    const LevelSource level(test.width, test.height, test.markers, {});
    const std::vector<LevelMarkers::Marker> expected = paintedAndScanned(level);
    const std::vector<LevelMarkers::Marker> markers = direct(level);
    EXPECT_EQ(describe(markers), describe(expected));
    EXPECT_EQ(markers.size(), test.read);

    // Appended: what the list held stays in front.
    std::vector<LevelMarkers::Marker> held = {{1, 2, MarkerColours::named("brick")}};
    LevelSourceMarkers::append(level, held);
    ASSERT_EQ(held.size(), test.read + 1);
    EXPECT_EQ(held.front().x, 1u);
}

INSTANTIATE_TEST_SUITE_P(
    LevelSourceMarkers, FromParts,
    testing::Values(
        PartsCase{"Empty", 800, 768, {}, 0},
        PartsCase{"RowsAreNeverSkipped", 800, 768, {{K::Floor, 0, 0, 1}, {K::Floor, 0, 1, 2}}, 2},
        PartsCase{"InsideABlocksWidth", 800, 768, {{K::Floor, 0, 0, 1}, {K::Brick, 54, 0, 2}}, 1},
        PartsCase{"JustPastABlock", 800, 768, {{K::Floor, 0, 0, 1}, {K::Brick, 55, 0, 2}}, 2},
        PartsCase{"InsideAPipesWidth", 800, 768, {{K::PipeBig, 10, 5, 1}, {K::CloudSmall, 119, 5, 2}}, 1},
        PartsCase{"JustPastAPipe", 800, 768, {{K::PipeBig, 10, 5, 1}, {K::CloudSmall, 120, 5, 2}}, 2},
        // A marker never read hides nothing itself: the brick lies inside the pipe's width, not the block's.
        PartsCase{"AHiddenPipeHidesNothing",
                  800,
                  768,
                  {{K::Floor, 0, 0, 1}, {K::PipeSmall, 30, 0, 2}, {K::Brick, 60, 0, 3}},
                  2},
        PartsCase{"ScenerySkipsNothing", 800, 768, {{K::CloudBig, 0, 0, 1}, {K::Glumpet, 1, 0, 2}}, 2},
        // An image holds one colour a pixel: the later marker was painted over the earlier one.
        PartsCase{"TwoOnOnePixelTheLaterStays", 800, 768, {{K::Brick, 5, 5, 1}, {K::Torvik, 5, 5, 2}}, 1},
        PartsCase{"TwoOnOnePixelAfterAHiddenOne",
                  800,
                  768,
                  {{K::Floor, 0, 9, 1}, {K::Pole, 3, 9, 2}, {K::Pole, 3, 9, 3}, {K::Stair, 55, 9, 4}},
                  2},
        PartsCase{"OffTheImageIsLeftOut",
                  800,
                  768,
                  {{K::Floor, 800, 0, 1}, {K::Floor, 0, 768, 2}, {K::Brick, -1, 0, 3}, {K::Brick, 799, 767, 4}},
                  1},
        // A marker off the image does not hide the one beside it, nor paint over one on the image.
        PartsCase{"OffTheImageHidesNothing", 800, 768, {{K::PipeBig, -5, 0, 1}, {K::Brick, 0, 0, 2}}, 1},
        PartsCase{"OutOfOrderPartsAreSorted",
                  800,
                  768,
                  {{K::Brick, 300, 50, 1}, {K::Floor, 0, 50, 2}, {K::HillBig, 7, 0, 3}},
                  3},
        PartsCase{"WiderThanAnyLevelMarksNothing", LevelSource::kMaxWidth + 1, 10, {{K::Floor, 0, 0, 1}}, 0},
        PartsCase{"NoHeightMarksNothing", 800, 0, {{K::Floor, 0, 0, 1}}, 0}),
    [](const testing::TestParamInfo<PartsCase>& info) { return std::string(info.param.name); });

// What MapLoader::build makes of one item, as far as the level shows it.
std::string describe(const GameItems& item) {
    std::ostringstream out;
    out << "type " << item.typeCode << " at (" << item.getPosition().x << ", " << item.getPosition().y << ")";
    switch (item.typeCode) {
    case TypeCode::Block:
        out << " block " << static_cast<const Block&>(item).blockType << "/" << static_cast<const Block&>(item).content;
        break;
    case TypeCode::Pipe:
    case TypeCode::Castle:
    case TypeCode::Cloud:
    case TypeCode::Bush:
    case TypeCode::Hill:
        out << " size " << static_cast<const SizeableItem&>(item).itemSize;
        break;
    default:
        break;
    }
    return out.str();
}

// The items and start points built from `markers`, one line each, in their order.
std::vector<std::string> built(const std::vector<LevelMarkers::Marker>& markers) {
    GameItemsManager items;
    std::vector<std::unique_ptr<EnemySpawn>> spawns;
    MapLoader::build(markers, items, spawns);
    std::vector<std::string> lines;
    for (const auto& item : items.items) {
        lines.push_back(describe(*item));
    }
    for (const auto& spawn : spawns) {
        std::ostringstream out;
        out << "start " << spawn->kind << " at (" << spawn->position.x << ", " << spawn->position.y << ")";
        lines.push_back(out.str());
    }
    return lines;
}

// Every level source the game ships: the shipped level's own and every source of the shipped world.
std::vector<std::string> shippedSources() {
    std::vector<std::string> files = {"tools/level/1-1.level"};
    std::ostringstream warnings;
    for (const World::Entry& level : World::shipped(warnings).levels) {
        if (LevelFile::isSource(level.file)) {
            files.push_back(level.file);
        }
    }
    return files;
}

TEST(LevelSourceMarkers, EveryShippedSourceBuildsTheLevelItsImageBuilds) {
    level_fixture::keepGraphicsContext();
    const std::vector<std::string> files = shippedSources();
    ASSERT_GE(files.size(), 6u) << "the shipped level and the world's five sources";
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << "cannot read it";
        const LevelSource level = LevelSource::parse(in);
        const std::vector<LevelMarkers::Marker> markers = direct(level);
        ASSERT_GT(markers.size(), 100u);
        EXPECT_EQ(describe(markers), describe(paintedAndScanned(level)));
        EXPECT_EQ(built(markers), built(paintedAndScanned(level)));
    }
}

}  // namespace
