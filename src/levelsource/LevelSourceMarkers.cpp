#include "levelsource/LevelSourceMarkers.h"

#include "level/MarkerColour.h"
#include "levelsource/MarkerCatalog.h"

#include <cstddef>

namespace {

bool onImage(const LevelMarker& marker, const LevelSource& level) {
    return marker.x >= 0 && marker.y >= 0 && marker.x < level.width() && marker.y < level.height();
}

bool samePixel(const LevelMarker& a, const LevelMarker& b) {
    return a.x == b.x && a.y == b.y;
}

}  // namespace

void LevelSourceMarkers::append(const LevelSource& level, std::vector<LevelMarkers::Marker>& markers) {
    if (!LevelSource::fitsBounds(level.width(), level.height())) {
        return;
    }
    // A source keeps its markers in scan order already; sorting a copy keeps this true of any list, and the sort
    // is stable, so of two markers on one pixel the one painted last stays last.
    std::vector<LevelMarker> painted;
    painted.reserve(level.markers().size());
    for (const LevelMarker& marker : level.markers()) {
        if (onImage(marker, level)) {
            painted.push_back(marker);
        }
    }
    LevelSource::sortInScanOrder(painted);

    bool rowStarted = false;
    int rowY = 0;
    long long nextReadX = 0;  // the first column of the row the scan still reads
    for (std::size_t i = 0; i < painted.size(); ++i) {
        const LevelMarker& marker = painted[i];
        if (i + 1 < painted.size() && samePixel(marker, painted[i + 1])) {
            continue;  // painted over by the next one
        }
        if (!rowStarted || marker.y != rowY) {
            rowStarted = true;
            rowY = marker.y;
            nextReadX = 0;
        }
        if (marker.x < nextReadX) {
            continue;
        }
        // The row the scan finds for the painted colour, so the list is the scan's whatever the table holds.
        const MarkerColour* row = MarkerColour::find(MarkerCatalog::entry(marker.kind).colour);
        if (row == nullptr) {
            continue;
        }
        markers.push_back({static_cast<unsigned>(marker.x), static_cast<unsigned>(marker.y), row});
        nextReadX = static_cast<long long>(marker.x) + 1 + row->skip;
    }
}
