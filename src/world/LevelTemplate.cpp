#include "world/LevelTemplate.h"

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kGroundRows[] = {11, 12};  // the ground's top and the layer under it
// The last stretch of the shipped level, in columns from the pole's: each stair row runs from its own first column
// to two columns before the pole, so the landing ends one cell short of it.
constexpr int kStairsEndFromPole = -2;
struct StairRow {
    int row;
    int firstFromPole;
};
constexpr StairRow kStairs[] = {{10, -8}, {9, -7}, {8, -6}, {7, -5}, {6, -4}};

const std::vector<std::string> kComment = {
    "# A new level: ground under the start and the shipped level's end around the pole.",
    "# Fill the open stretch between them; see tools/level/README.md for the format.",
};

}  // namespace

LevelSource LevelTemplate::make() {
    const int lastColumn = (width() - 1) / LevelSource::kCellSize;
    const int poleColumn = kPoleColumn;

    std::vector<LevelMarker> markers;
    const auto block = [&](MarkerKind kind, int column, int row) {
        markers.push_back({kind, LevelSource::columnX(column), LevelSource::rowY(row), 0});
    };
    for (const int row : kGroundRows) {
        // Unbroken from the start to the level's end: a new level can be played and proved at once, and the level
        // maker digs the pits.
        for (int column = 0; column <= lastColumn; ++column) {
            block(MarkerKind::Floor, column, row);
        }
    }
    for (const StairRow& stairs : kStairs) {
        for (int column = poleColumn + stairs.firstFromPole; column <= poleColumn + kStairsEndFromPole; ++column) {
            block(MarkerKind::Stair, column, stairs.row);
        }
    }
    markers.push_back({MarkerKind::Pole, poleX(), kPoleY, 0});
    return LevelSource(width(), kHeight, std::move(markers), kComment);
}
