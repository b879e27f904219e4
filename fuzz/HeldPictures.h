#pragma once

#include "enemies/EnemyManager.h"
#include "sprites/TextureCache.h"

#include <filesystem>
#include <vector>

// Every item picture and the enemy sheet, decoded once and held for the whole run by the fuzzers that build a
// level's items, so that an input costs the decoding of its own bytes and nothing else. Runs from the repository
// root, where the items find their pictures.
inline void holdLevelPictures() {
    static std::vector<SharedTexture> held;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("Assets/Sprites/Game Items")) {
        if (entry.is_regular_file() && entry.path().extension() == ".png") {
            held.push_back(TextureCache::load(entry.path().string()));
        }
    }
    held.push_back(TextureCache::load(EnemyManager::kTextureFile));
}
