#pragma once

#include "replay/Replay.h"
#include "share/WorldArchive.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

// World files made of three of the shipped levels, for the install and the card: 1-2 with its own proof (it
// reaches the pole), 1-3 with a proof on its own bytes that never reaches it (the hero is never told to run),
// 1-4 with none.
class WorldFiles {
public:
    static constexpr const char* kId = "shore-walks";

    explicit WorldFiles(std::filesystem::path folder) : folder(std::move(folder)) {}

    static std::string contents(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Packs the world at `version` under `name`; gives the world file's path.
    std::string make(const std::string& version, const std::string& name = "Shore Walks") {
        namespace fs = std::filesystem;
        const fs::path shipped = "Assets/Sprites/Tile Maps";
        const fs::path proofs = "tests/playthrough/replays/world";
        const fs::path source = folder / ("source-" + std::to_string(++made));
        fs::create_directories(source);
        for (const char* level : {"1-2.level", "1-3.level", "1-4.level"}) {
            fs::copy_file(shipped / level, source / level);
        }
        fs::copy_file(proofs / "1-2.replay", source / "1-2.replay");
        std::string standing = contents(proofs / "1-2.replay");
        const std::string run = "721 right=1\n";
        standing.erase(standing.find(run), run.size());
        const std::string ownLevel = "level " + Replay::hashFile((source / "1-3.level").string());
        standing.replace(standing.find("level "), ownLevel.size(), ownLevel);
        std::ofstream(source / "1-3.replay") << standing;
        std::ofstream(source / World::kPackFile)
            << "id = " << kId << "\nname = " << name << "\nauthor = Wren Halloway\nversion = " << version
            << "\ndescription = Three walks by the shore, one of them proven.\n"
            << "level = 1-2.level\nlevel = 1-3.level\nlevel = 1-4.level\n";
        WorldArchive archive;
        std::string error;
        EXPECT_TRUE(WorldArchive::fromFolder(source.string(), archive, error)) << error;
        const std::string path = source.string() + WorldArchive::kExtension;
        EXPECT_TRUE(archive.write(path, error)) << error;
        return path;
    }

private:
    std::filesystem::path folder;
    int made = 0;
};

}  // namespace testing_support
