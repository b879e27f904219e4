#pragma once

#include "screens/MainGame.h"

#include <filesystem>
#include <string>

// A copy of the game's asset tree in which the level image is the shipped one repeated `factor` times side by
// side, so the level holds `factor` times its items. Every other asset is a link to the shipped file. The game
// reads its assets relative to the working directory, so running it from directory() plays the longer level.
// Factor 1 is the shipped tree itself.
class GeneratedLevel {
public:
    static constexpr const char* kLevelPath = MainGame::kLevelFile;

    GeneratedLevel(const std::filesystem::path& repository, const std::filesystem::path& scratch, int factor);

    const std::filesystem::path& directory() const { return root; }
    int factor() const { return copies; }

private:
    static void linkAllBut(const std::filesystem::path& from, const std::filesystem::path& to,
                           const std::string& except);

    std::filesystem::path root;
    int copies;
};
