/*
 * Builds a level's items and start points from an image or from source text, and counts the files
 * opened meanwhile. Both ways put their markers in `found` and pass them to MapLoader::build,
 * which fills `built` and `spawns`. In this class only clear() empties those two, so a caller
 * repeating a build decides when the earlier one is destroyed.
 */
#include "ResetFloor.h"

#include "FileLog.h"
#include "WorkingFolderMemo.h"

#include "level/MapLoader.h"
#include "levelsource/LevelImageWriter.h"
#include "levelsource/LevelSource.h"
#include "levelsource/MarkerCatalog.h"
#include "world/LevelFile.h"

#include <fstream>
#include <sstream>

void ResetFloor::run(const std::set<std::string>& pictures, const std::string& levelFile) {
    // The game keeps every picture it decoded; this floor decodes each one, as the first reset of a run does.
    TextureCache::clear();
    for (const std::string& file : pictures) {
        decoded.push_back(TextureCache::load(file));
    }
    // The level is read before buildFrom starts the log, so opening its file is not counted in
    // constructionOpens().
    buildFrom(readLevel(levelFile));
}

sf::Image ResetFloor::readLevel(const std::string& levelFile) {
    if (LevelFile::isSource(levelFile)) {
        std::ifstream in(levelFile);
        return LevelImageWriter::render(LevelSource::parse(in));
    }
    sf::Image image;
    image.loadFromFile(levelFile);
    return image;
}

void ResetFloor::buildFrom(const sf::Image& image) {
    FileLog::start();
    found.clear();
    LevelMarkers::scan(image, found);
    MapLoader::build(found, built, spawns);
    FileLog::stop();
    opensWhileBuilding = FileLog::opens();
}

std::vector<LevelMarkers::Marker> ResetFloor::markersOf(const LevelSource& source) {
    std::vector<LevelMarkers::Marker> markers;
    markers.reserve(source.markers().size());
    for (const LevelMarker& marker : source.markers()) {
        const MarkerColour* row = MarkerColour::find(MarkerCatalog::entry(marker.kind).colour);
        // A kind whose colour has no row, or whose row creates nothing, gives no marker, so the
        // result can be shorter than the source's list.
        if (row != nullptr && row->creates != MarkerColour::Creates::Nothing) {
            markers.push_back({static_cast<unsigned>(marker.x), static_cast<unsigned>(marker.y), row});
        }
    }
    return markers;
}

void ResetFloor::parseAndBuild(const std::string& sourceText) {
    FileLog::start();
    WorkingFolderMemo::start();
    std::istringstream in(sourceText);
    found = markersOf(LevelSource::parse(in));
    MapLoader::build(found, built, spawns);
    WorkingFolderMemo::stop();
    FileLog::stop();
    lookUps = WorkingFolderMemo::answered();
    opensWhileBuilding = FileLog::opens();
}

void ResetFloor::buildFromFound() {
    FileLog::start();
    MapLoader::build(found, built, spawns);
    FileLog::stop();
    opensWhileBuilding = FileLog::opens();
}

// `found` is kept, so buildFromFound() can build the same markers again afterwards.
void ResetFloor::clear() {
    built.items.clear();
    spawns.clear();
    decoded.clear();
}
