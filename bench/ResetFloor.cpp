#include "ResetFloor.h"

#include "FileLog.h"

#include "level/MapLoader.h"

void ResetFloor::run(const std::set<std::string>& pictures, const std::string& levelFile) {
    // The game keeps every picture it decoded; this floor decodes each one, as the first reset of a run does.
    TextureCache::clear();
    for (const std::string& file : pictures) {
        decoded.push_back(TextureCache::load(file));
    }
    sf::Image image;
    image.loadFromFile(levelFile);
    buildFrom(image);
}

void ResetFloor::buildFrom(const sf::Image& image) {
    FileLog::start();
    found.clear();
    LevelMarkers::scan(image, found);
    MapLoader::build(found, built, spawns);
    FileLog::stop();
    opensWhileBuilding = FileLog::opens();
}

void ResetFloor::buildFromFound() {
    FileLog::start();
    MapLoader::build(found, built, spawns);
    FileLog::stop();
    opensWhileBuilding = FileLog::opens();
}

void ResetFloor::clear() {
    built.items.clear();
    spawns.clear();
    decoded.clear();
}
