#include "editor/LevelTemplate.h"

#include "core/ViewGeometry.h"
#include "player/Pemble.h"

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kGroundRows[] = {11, 12};  // the ground's top and the layer under it
// The last stretch of the shipped level, in columns from the pole's: its ground begins here, and each stair row
// runs from its own first column to two columns before the pole, so the landing ends one cell short of it.
constexpr int kEndGroundFromPole = -34;
constexpr int kStairsEndFromPole = -2;
struct StairRow {
    int row;
    int firstFromPole;
};
constexpr StairRow kStairs[] = {{10, -8}, {9, -7}, {8, -6}, {7, -5}, {6, -4}};

const std::vector<std::string> kComment = {
    "# A new level: ground under the start and the shipped level's end around the pole.",
    "# Fill the stretch between them; see tools/level/README.md for the format.",
};

}  // namespace

LevelSource LevelTemplate::make() {
    const int width = static_cast<int>(ViewGeometry::kWorldWidth);
    const int lastColumn = (width - 1) / LevelSource::kCellSize;
    const int poleX = static_cast<int>(Pemble::kCastleDoorX) - kDoorPastPole;
    const int poleColumn = poleX / LevelSource::kCellSize;

    std::vector<LevelMarker> markers;
    const auto block = [&](MarkerKind kind, int column, int row) {
        markers.push_back({kind, LevelSource::columnX(column), LevelSource::rowY(row), 0});
    };
    for (const int row : kGroundRows) {
        for (int column = 0; column < kStartGroundColumns; ++column) {
            block(MarkerKind::Floor, column, row);
        }
        for (int column = poleColumn + kEndGroundFromPole; column <= lastColumn; ++column) {
            block(MarkerKind::Floor, column, row);
        }
    }
    for (const StairRow& stairs : kStairs) {
        for (int column = poleColumn + stairs.firstFromPole; column <= poleColumn + kStairsEndFromPole; ++column) {
            block(MarkerKind::Stair, column, stairs.row);
        }
    }
    markers.push_back({MarkerKind::Pole, poleX, kPoleY, 0});
    return LevelSource(width, kHeight, std::move(markers), kComment);
}
