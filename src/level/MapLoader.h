#pragma once

#include "level/LevelMarkers.h"

#include <memory>
#include <string>
#include <vector>

class GameItemsManager;
struct EnemySpawn;

// Builds a level from an image: each marker pixel's colour names the item whose top-left corner it marks.
class MapLoader {
public:
    // Appends the level's items to `items` and its enemy start points to `spawns` (the enemy manager's list). False
    // when the image cannot be read; then nothing is added. The image is decoded once and read again only when its
    // file changes (LevelMarkers); a file that cannot be read is tried, and reported, at every call.
    bool loadMap(std::string fileName, GameItemsManager* items, std::vector<std::unique_ptr<EnemySpawn>>& spawns);
    // What each marker's colour row builds: the items, appended to `items`, and the enemy start points, appended
    // to `spawns`. Reads no file when every picture the items show is already decoded.
    static void build(const std::vector<LevelMarkers::Marker>& markers, GameItemsManager& items,
                      std::vector<std::unique_ptr<EnemySpawn>>& spawns);
    // The one line that says a level image could not be read (the image library says why on its own stream).
    static void reportUnreadable(const std::string& fileName);
};
