/*
 * Holds one fixed table that describes each marker kind: its name, its colour in the level image,
 * how far to skip after reading it, its size in world pixels and its colour in the sketch. Both
 * public methods read that same table, one handing out the whole list and the other a single row
 * found by position. The row order is therefore part of the contract with MarkerKind.
 */
#include "MarkerCatalog.h"

namespace {

constexpr int kBlockSkip = 54; // a block is 55 wide; the loader reads its marker and jumps over the rest
constexpr int kPipeSkip = 109; // a pipe is 110 wide
// Also used for things many pixels wide, from the 28 of the pole to the 275 of the big hill, so a
// skip cannot be worked out from a width, nor a width from a skip.
constexpr int kNoSkip = 0;

constexpr int kBlockSize = 55;
constexpr int kPipeWidth = 110;
constexpr int kPipeSmallHeight = 110;
constexpr int kPipeMediumHeight = 170;
constexpr int kPipeBigHeight = 225;
constexpr int kPoleWidth = 28;
constexpr int kPoleHeight = 521;
constexpr int kGlumpetSize = 50;
constexpr int kTorvikWidth = 50;
constexpr int kTorvikHeight = 75;
constexpr int kCloudHeight = 83;
constexpr int kBushHeight = 55;
constexpr int kCloudSmallWidth = 110;
constexpr int kCloudMediumWidth = 164;
constexpr int kCloudBigWidth = 220;
constexpr int kBushSmallWidth = 109;
constexpr int kBushMediumWidth = 163;
constexpr int kBushBigWidth = 219;
constexpr int kHillSmallWidth = 165;
constexpr int kHillSmallHeight = 65;
constexpr int kHillBigWidth = 275;
constexpr int kHillBigHeight = 120;

// Built on the first call and kept until the program ends, so references to its rows stay valid.
// Marker colours differ from row to row, sometimes in one channel only: the hidden one-up and the
// torvik are 200 and 170 in blue and otherwise equal. Sketch colours may repeat, as the three
// pipes do. The hidden one-up's is the only translucent one, with alpha 110. Width comes before
// height in a row, and swapping them would still compile.
const std::vector<MarkerCatalog::Entry> &table() {
    // The marker colours are the game's level image colour table; the sketch colours only need to read well.
    static const std::vector<MarkerCatalog::Entry> entries = {
        {MarkerKind::Floor, "ground", sf::Color(0, 0, 0), kBlockSkip, kBlockSize, kBlockSize, sf::Color(150, 80, 40)},
        {MarkerKind::Brick, "brick", sf::Color(255, 255, 255), kBlockSkip, kBlockSize, kBlockSize,
         sf::Color(200, 100, 50)},
        {MarkerKind::CoinQuestion, "coin question", sf::Color(255, 255, 0), kBlockSkip, kBlockSize, kBlockSize,
         sf::Color(250, 200, 40)},
        {MarkerKind::MushroomQuestion, "mushroom question", sf::Color(255, 0, 0), kBlockSkip, kBlockSize, kBlockSize,
         sf::Color(230, 30, 30)},
        {MarkerKind::HiddenOneUp, "hidden one-up", sf::Color(0, 255, 200), kBlockSkip, kBlockSize, kBlockSize,
         sf::Color(0, 255, 200, 110)},
        {MarkerKind::PipeSmall, "small pipe", sf::Color(0, 85, 0), kPipeSkip, kPipeWidth, kPipeSmallHeight,
         sf::Color(20, 160, 20)},
        {MarkerKind::PipeMedium, "medium pipe", sf::Color(0, 170, 0), kPipeSkip, kPipeWidth, kPipeMediumHeight,
         sf::Color(20, 160, 20)},
        {MarkerKind::PipeBig, "big pipe", sf::Color(0, 255, 0), kPipeSkip, kPipeWidth, kPipeBigHeight,
         sf::Color(20, 160, 20)},
        {MarkerKind::Stair, "stair", sf::Color(118, 118, 118), kBlockSkip, kBlockSize, kBlockSize,
         sf::Color(120, 110, 100)},
        {MarkerKind::Pole, "pole", sf::Color(0, 0, 255), kNoSkip, kPoleWidth, kPoleHeight, sf::Color(230, 230, 230)},
        {MarkerKind::Glumpet, "glumpet", sf::Color(160, 100, 0), kNoSkip, kGlumpetSize, kGlumpetSize,
         sf::Color(110, 50, 10)},
        {MarkerKind::Torvik, "torvik", sf::Color(0, 255, 170), kNoSkip, kTorvikWidth, kTorvikHeight,
         sf::Color(0, 120, 60)},
        {MarkerKind::CloudSmall, "cloud small", sf::Color(85, 85, 85), kNoSkip, kCloudSmallWidth, kCloudHeight,
         sf::Color(250, 250, 255)},
        {MarkerKind::CloudMedium, "cloud medium", sf::Color(85, 170, 85), kNoSkip, kCloudMediumWidth, kCloudHeight,
         sf::Color(250, 250, 255)},
        {MarkerKind::CloudBig, "cloud big", sf::Color(85, 255, 85), kNoSkip, kCloudBigWidth, kCloudHeight,
         sf::Color(250, 250, 255)},
        {MarkerKind::BushSmall, "bush small", sf::Color(85, 85, 170), kNoSkip, kBushSmallWidth, kBushHeight,
         sf::Color(60, 190, 60)},
        {MarkerKind::BushMedium, "bush medium", sf::Color(170, 85, 170), kNoSkip, kBushMediumWidth, kBushHeight,
         sf::Color(60, 190, 60)},
        {MarkerKind::BushBig, "bush big", sf::Color(255, 85, 170), kNoSkip, kBushBigWidth, kBushHeight,
         sf::Color(60, 190, 60)},
        {MarkerKind::HillSmall, "hill small", sf::Color(85, 85, 255), kNoSkip, kHillSmallWidth, kHillSmallHeight,
         sf::Color(90, 150, 70)},
        {MarkerKind::HillBig, "hill big", sf::Color(255, 85, 255), kNoSkip, kHillBigWidth, kHillBigHeight,
         sf::Color(90, 150, 70)},
    };
    return entries;
}

} // namespace

// Rows come in MarkerKind order, and the caller gets the shared table itself, not a copy.
const std::vector<MarkerCatalog::Entry> &MarkerCatalog::entries() {
    return table();
}

// The index is not checked, so `kind` must have a row. A new kind needs its row at the same
// position as its declaration; inserted elsewhere, it would shift the rows after it, and those
// kinds would silently get a neighbour's size and colours.
const MarkerCatalog::Entry &MarkerCatalog::entry(MarkerKind kind) {
    // The table lists the kinds in declaration order, so the kind is its index.
    return table()[static_cast<std::size_t>(kind)];
}
