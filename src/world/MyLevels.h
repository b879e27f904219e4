#pragma once

#include "world/World.h"

#include <iosfwd>
#include <string>

// The levels the player made, a world of their own in the level select ("MY LEVELS"): level sources in the data
// folder's `my-levels/`, listed in its pack as any world's levels are. The game writes the pack itself, through
// AtomicFile, as the level select's NEW LEVEL adds a level made from the template (the editor's new file's too).
class MyLevels {
public:
    static constexpr const char* kFolder = "my-levels";  // below the game's data folder
    static constexpr const char* kName = "MY LEVELS";
    static constexpr const char* kFilePrefix = "level-";  // new levels are level-1.level, level-2.level, ...

    // The folder of `dataFolder`'s own levels.
    static std::string folder(const std::string& dataFolder);
    // The world, with no levels yet (and no warning) when the player has made none.
    static World read(const std::string& dataFolder, std::ostream& warnings);
    // Whether `world` has no room for one more level: a pack lists World::kMaxLevels at most, and a level past them
    // would be left out of the select. When full, `reason` says so in words.
    static bool full(const World& world, std::string& reason);
    // Makes the next level-N.level from the template and adds it to the pack, each written through AtomicFile.
    // Gives the new file's path; empty, with `error` set, when the pack is full or either file cannot be written
    // (the pack then unchanged, and no new file left).
    static std::string addNew(const std::string& dataFolder, std::string& error);
};
