/*
 * Checks how a level picture turns into game objects: small images with a few coloured pixels are
 * written to disk, loaded, and the resulting item list and enemy start points compared with what
 * is expected. Two tables drive the parameterised tests, one for what a colour creates and one for
 * how far the column scan jumps after an item. The single tests after them cover the blue
 * end-of-level marker, enemy markers, loading into stores that already hold something, and a file
 * that cannot be opened. The graphics context has to be kept alive before a load, because loading
 * builds items.
 */
#include "level/MapLoader.h"

#include "enemies/EnemyManager.h"
#include "items/Block.h"
#include "level/GameItemsManager.h"
#include "level/LevelFixture.h"
#include "sprites/SizeableItem.h"
#include "sprites/TypeCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using level_fixture::LevelImage;
using level_fixture::Marker;

namespace {

// Stands in two roles: as a typeCode it means the marker creates nothing, and in the other columns
// it marks a detail that the test does not compare for that kind of item.
constexpr int kNoDetail = -1;

// Owns both stores for one load, so the items stay alive while a test inspects them. The load runs
// in the constructor body, after the stores exist; a test that must fill them beforehand calls the
// loader itself.
struct LoadedLevel {
    GameItemsManager items;
    EnemyManager enemies;
    bool result = false;

    // Only keeps the outcome, since the fatal ASSERT macros cannot be used in a constructor; the
    // tests assert on it.
    explicit LoadedLevel(const LevelImage& image) { result = MapLoader().loadMap(image.path, &items, enemies.spawns); }
};

// One marker colour and what it must create.
struct ColourCase {
    const char* name;
    sf::Color colour;
    int typeCode;   // -1: nothing is created
    int blockType;  // blocks only
    int content;    // blocks only
    int itemSize;   // scenery and pipes only
};

class MapLoaderColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(MapLoaderColourTest, MarkerCreatesItsItemAtItsPixel) {
    level_fixture::keepGraphicsContext();
    const ColourCase& row = GetParam();
    const sf::Vector2f marker(3.f, 2.f);
    // The two coordinates differ, so an item placed with x and y swapped would not match. The
    // pixel position is the item's position unscaled: pixel (3, 2) gives (3.f, 2.f).
    LevelImage image(6, 4, {{3, 2, row.colour}});
    LoadedLevel level(image);

    ASSERT_TRUE(level.result);
    // No colour in this table is an enemy's; those have their own test below.
    EXPECT_TRUE(level.enemies.spawns.empty());
    // Ends here for paint colours, as there is no item to look at.
    if (row.typeCode == kNoDetail) {
        EXPECT_TRUE(level.items.items.empty());
        return;
    }
    // Fatal on purpose: the next line indexes the list.
    ASSERT_EQ(level.items.items.size(), 1u);
    GameItems* item = level.items.items[0].get();
    EXPECT_EQ(item->typeCode, row.typeCode);
    EXPECT_EQ(item->getPosition(), marker);
    EXPECT_TRUE(item->alive);
    if (row.typeCode == TypeCode::Block) {
        auto* block = static_cast<Block*>(item);
        EXPECT_EQ(block->blockType, row.blockType);
        EXPECT_EQ(block->content, row.content);
        EXPECT_TRUE(block->collidable);
    } else {
        // The rows that get here are pipes, clouds, bushes and hills, which share itemSize through
        // their common base.
        EXPECT_EQ(static_cast<SizeableItem*>(item)->itemSize, row.itemSize);
    }
}

constexpr int kBlock = TypeCode::Block;
constexpr int kPipe = TypeCode::Pipe;
constexpr int kCloud = TypeCode::Cloud;
constexpr int kBush = TypeCode::Bush;
constexpr int kHill = TypeCode::Hill;
constexpr int kSmall = SizeableItem::kSmall;
constexpr int kMedium = SizeableItem::kMedium;
constexpr int kBig = SizeableItem::kBig;
constexpr int kNone = kNoDetail;

// Fully opaque blue is absent because it creates three items, while this test expects one at most.
// The rows also pin down which colours ignore alpha: {0, 255, 0, 0} still gives a big pipe,
// whereas black at alpha 128 gives nothing. The name of a row becomes the test's suffix, so it
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    ColourTable, MapLoaderColourTest,
    ::testing::Values(ColourCase{"Black", {0, 0, 0, 255}, kBlock, Block::Floor, Block::Empty, kNone},
                      ColourCase{"White", {255, 255, 255, 255}, kBlock, Block::Destructable, Block::Empty, kNone},
                      ColourCase{"Yellow", {255, 255, 0, 255}, kBlock, Block::Question, Block::Coin, kNone},
                      ColourCase{"Red", {255, 0, 0, 255}, kBlock, Block::Question, Block::Mushroom, kNone},
                      ColourCase{"HiddenOneUp", {0, 255, 200, 255}, kBlock, Block::Invisible, Block::OneUp, kNone},
                      ColourCase{
                          "HiddenOneUpAnyAlpha", {0, 255, 200, 7}, kBlock, Block::Invisible, Block::OneUp, kNone},
                      ColourCase{"BigPipe", {0, 255, 0, 255}, kPipe, kNone, kNone, kBig},
                      ColourCase{"BigPipeAlphaZero", {0, 255, 0, 0}, kPipe, kNone, kNone, kBig},
                      ColourCase{"SmallPipe", {0, 85, 0, 255}, kPipe, kNone, kNone, kSmall},
                      ColourCase{"MediumPipe", {0, 170, 0, 255}, kPipe, kNone, kNone, kMedium},
                      ColourCase{"Stair", {118, 118, 118, 255}, kBlock, Block::Stair, Block::Empty, kNone},
                      ColourCase{"SmallCloud", {85, 85, 85, 255}, kCloud, kNone, kNone, kSmall},
                      ColourCase{"SmallCloudHalfAlpha", {85, 85, 85, 128}, kCloud, kNone, kNone, kSmall},
                      ColourCase{"SmallBush", {85, 85, 170, 255}, kBush, kNone, kNone, kSmall},
                      ColourCase{"SmallHill", {85, 85, 255, 255}, kHill, kNone, kNone, kSmall},
                      ColourCase{"MediumCloud", {85, 170, 85, 255}, kCloud, kNone, kNone, kMedium},
                      ColourCase{"BigCloud", {85, 255, 85, 255}, kCloud, kNone, kNone, kBig},
                      ColourCase{"MediumBush", {170, 85, 170, 255}, kBush, kNone, kNone, kMedium},
                      ColourCase{"BigBush", {255, 85, 170, 255}, kBush, kNone, kNone, kBig},
                      ColourCase{"BigHill", {255, 85, 255, 255}, kHill, kNone, kNone, kBig},
                      // The named colours compare alpha too: a half-transparent marker of theirs is just paint.
                      ColourCase{"BlackHalfAlpha", {0, 0, 0, 128}, kNone, kNone, kNone, kNone},
                      ColourCase{"WhiteAlmostOpaque", {255, 255, 255, 254}, kNone, kNone, kNone, kNone},
                      ColourCase{"BlueHalfAlpha", {0, 0, 255, 128}, kNone, kNone, kNone, kNone},
                      ColourCase{"Transparent", {0, 0, 0, 0}, kNone, kNone, kNone, kNone},
                      ColourCase{"UnlistedColour", {1, 2, 3, 255}, kNone, kNone, kNone, kNone}),
    [](const ::testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

struct SkipCase {
    const char* name;
    std::vector<Marker> markers;
    std::vector<sf::Vector2f> placed;  // positions of the items created, in list order
};

class MapLoaderSkipTest : public ::testing::TestWithParam<SkipCase> {};

TEST_P(MapLoaderSkipTest, MarkersInsideAnItemsWidthAreNotRead) {
    level_fixture::keepGraphicsContext();
    const SkipCase& row = GetParam();
    // Wide enough for the furthest marker, column 110; setPixel does not check its bounds.
    LevelImage image(240, 3, row.markers);
    LoadedLevel level(image);

    ASSERT_TRUE(level.result);
    ASSERT_EQ(level.items.items.size(), row.placed.size());
    for (std::size_t i = 0; i < row.placed.size(); ++i) {
        EXPECT_EQ(level.items.items[i]->getPosition(), row.placed[i]) << "item " << i;
    }
}

const sf::Color kFloor = sf::Color::Black;
// Alpha defaults to 255 here.
const sf::Color kSmallPipe(0, 85, 0);

// The cases come in pairs around each edge. A block at column 0 covers columns 0 to 54, so a
// marker at 54 is lost and one at 55 is read; a pipe covers 0 to 109, so 110 is the first column
// read again.
INSTANTIATE_TEST_SUITE_P(
    Skips, MapLoaderSkipTest,
    ::testing::Values(
        SkipCase{"BlockHidesTheNext54Columns", {{0, 0, kFloor}, {30, 0, kFloor}}, {{0.f, 0.f}}},
        SkipCase{"LastHiddenColumn", {{0, 0, kFloor}, {54, 0, kFloor}}, {{0.f, 0.f}}},
        SkipCase{"BlocksSideBySide", {{0, 0, kFloor}, {55, 0, kFloor}}, {{0.f, 0.f}, {55.f, 0.f}}},
        SkipCase{"RowsAreNeverSkipped", {{0, 0, kFloor}, {0, 1, kFloor}}, {{0.f, 0.f}, {0.f, 1.f}}},
        SkipCase{"PipeHidesTheNext109Columns", {{0, 0, kSmallPipe}, {109, 0, kFloor}}, {{0.f, 0.f}}},
        SkipCase{"AfterAPipe", {{0, 0, kSmallPipe}, {110, 0, kFloor}}, {{0.f, 0.f}, {110.f, 0.f}}},
        SkipCase{"ScenerySkipsNothing", {{0, 0, sf::Color(85, 85, 85)}, {1, 0, kFloor}}, {{0.f, 0.f}, {1.f, 0.f}}}),
    [](const ::testing::TestParamInfo<SkipCase>& info) { return std::string(info.param.name); });

TEST(MapLoader, BlueMarkerPlacesPoleFlagAndCastleInThatOrderAndScanGoesOn) {
    level_fixture::keepGraphicsContext();
    // The black pixel is directly right of the blue one, so skipping even one column would lose it
    // and leave three items instead of four.
    LevelImage image(50, 12, {{41, 10, sf::Color::Blue}, {42, 10, sf::Color::Black}});
    LoadedLevel level(image);

    ASSERT_TRUE(level.result);
    ASSERT_EQ(level.items.items.size(), 4u);
    const auto& items = level.items.items;
    EXPECT_EQ(items[0]->typeCode, TypeCode::Pole);
    EXPECT_EQ(items[0]->getPosition(), sf::Vector2f(41.f, 10.f));
    EXPECT_EQ(items[1]->typeCode, TypeCode::Flag);
    EXPECT_EQ(items[1]->getPosition(), sf::Vector2f(0.f, 41.f));
    EXPECT_EQ(items[2]->typeCode, TypeCode::Castle);
    // Measured from the marker at (41, 10), this is 206 to the right and 301 down.
    EXPECT_EQ(items[2]->getPosition(), sf::Vector2f(247.f, 311.f));
    EXPECT_EQ(static_cast<SizeableItem*>(items[2].get())->itemSize, SizeableItem::kSmall);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(items[i]->alive) << "item " << i;
    }
    // The next column is read: the blue marker skips nothing.
    EXPECT_EQ(items[3]->typeCode, TypeCode::Block);
    EXPECT_EQ(items[3]->getPosition(), sf::Vector2f(42.f, 10.f));
}

TEST(MapLoader, EnemyMarkersAppendStartPointsAndNoItems) {
    level_fixture::keepGraphicsContext();
    // The second colour has alpha 30 and must still be recognised.
    LevelImage image(12, 8, {{7, 6, sf::Color(160, 100, 0)}, {9, 6, sf::Color(0, 255, 170, 30)}});
    GameItemsManager items;
    EnemyManager enemies;
    // An entry put in beforehand shows that loading appends to the list and does not clear it.
    enemies.spawns.push_back(std::make_unique<EnemySpawn>());
    enemies.spawns.back()->kind = TypeCode::Torvik;
    enemies.spawns.back()->position = {1.f, 1.f};

    ASSERT_TRUE(MapLoader().loadMap(image.path, &items, enemies.spawns));

    EXPECT_TRUE(items.items.empty());
    ASSERT_EQ(enemies.spawns.size(), 3u);
    EXPECT_EQ(enemies.spawns[0]->position, sf::Vector2f(1.f, 1.f));  // what was there stays first
    EXPECT_EQ(enemies.spawns[1]->kind, TypeCode::Glumpet);
    EXPECT_EQ(enemies.spawns[1]->position, sf::Vector2f(7.f, 6.f));
    EXPECT_FALSE(enemies.spawns[1]->spawned);
    EXPECT_EQ(enemies.spawns[2]->kind, TypeCode::Torvik);
    EXPECT_EQ(enemies.spawns[2]->position, sf::Vector2f(9.f, 6.f));
    EXPECT_FALSE(enemies.spawns[2]->spawned);
    // Loading records start points only; no live enemy exists yet.
    EXPECT_TRUE(enemies.enemies.empty());
}

TEST(MapLoader, AppendsAfterWhatTheStoreAlreadyHoldsInScanOrder) {
    level_fixture::keepGraphicsContext();
    // Listed out of order on purpose. The scan goes row by row, left to right, so (2, 0) comes
    // first, then (60, 0), then (0, 2). The white block at column 2 covers columns up to 56, which
    // leaves 60 readable.
    LevelImage image(120, 3, {{60, 0, sf::Color::Yellow}, {0, 2, sf::Color::Black}, {2, 0, sf::Color::White}});
    GameItemsManager items;
    items.add(std::make_unique<Block>());
    // Kept to compare identity later: the list holds owning pointers, so growing it moves the
    // pointers but not the block.
    GameItems* first = items.items[0].get();
    EnemyManager enemies;

    ASSERT_TRUE(MapLoader().loadMap(image.path, &items, enemies.spawns));

    ASSERT_EQ(items.items.size(), 4u);
    EXPECT_EQ(items.items[0].get(), first);
    EXPECT_EQ(items.items[1]->getPosition(), sf::Vector2f(2.f, 0.f));
    EXPECT_EQ(items.items[2]->getPosition(), sf::Vector2f(60.f, 0.f));
    EXPECT_EQ(items.items[3]->getPosition(), sf::Vector2f(0.f, 2.f));
}

TEST(MapLoader, MissingFileReportsOnStandardOutputAndCreatesNothing) {
    level_fixture::keepGraphicsContext();
    GameItemsManager items;
    EnemyManager enemies;

    ::testing::internal::CaptureStdout();
    // The result is stored and checked only after the capture ends, because a failed expectation
    // prints to standard output too and would be swallowed.
    const bool result = MapLoader().loadMap("maps/none.png", &items, enemies.spawns);
    const std::string output = ::testing::internal::GetCapturedStdout();

    EXPECT_FALSE(result);
    // The path appears in the message exactly as it was passed in, and the text must match to the
    // final newline.
    EXPECT_EQ(output,
              "Error loading map file! The map will not load in correctly and gameplay will fail! Please check the "
              "maps/none.png file exists.\n");
    EXPECT_TRUE(items.items.empty());
    EXPECT_TRUE(enemies.spawns.empty());
}

}  // namespace
