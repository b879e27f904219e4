#include "RepeatedLevel.h"

#include "core/Globals.h"
#include "enemies/EnemyManager.h"
#include "level/GameItemsManager.h"
#include "level/MapLoader.h"
#include "powerups/MoveablesManager.h"
#include "screens/MainGame.h"
#include "world/LevelFile.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

std::vector<LevelMarkers::Marker> RepeatedLevel::markers(const std::vector<LevelMarkers::Marker>& shipped,
                                                         unsigned width, int factor) {
    std::vector<LevelMarkers::Marker> repeated;
    repeated.reserve(shipped.size() * static_cast<std::size_t>(factor));
    for (int copy = 0; copy < factor; ++copy) {
        for (const LevelMarkers::Marker& marker : shipped) {
            repeated.push_back({marker.x + static_cast<unsigned>(copy) * width, marker.y, marker.row});
        }
    }
    // Row by row from the top, left to right, as the loader scans a picture; markers on one pixel keep their order.
    std::stable_sort(repeated.begin(), repeated.end(),
                     [](const LevelMarkers::Marker& a, const LevelMarkers::Marker& b) {
                         return std::tie(a.y, a.x) < std::tie(b.y, b.x);
                     });
    return repeated;
}

void RepeatedLevel::rebuild(int factor) {
    // The reset just read the shipped level: the file's markers are kept, and reading them again opens nothing.
    const std::shared_ptr<const LevelFile> shipped = LevelFile::read(mainGame->levelFile);
    if (shipped == nullptr || shipped->info.width <= 0.f) {
        throw std::runtime_error("the shipped level cannot be read");
    }
    const auto width = static_cast<unsigned>(shipped->info.width);
    const std::vector<LevelMarkers::Marker> repeated = markers(shipped->markers, width, factor);
    delete gameItems;
    gameItems = nullptr;
    delete moveablesManager;
    moveablesManager = nullptr;
    enemyManager->enemies.clear();
    enemyManager->spawns.clear();
    gameItems = new GameItemsManager();
    moveablesManager = new MoveablesManager();
    MapLoader::build(repeated, *gameItems, enemyManager->spawns);
    mainGame->levelInfo.width = static_cast<float>(width) * static_cast<float>(factor);
}
