#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The floors of the game's source tree as the README's `## Floors` section lists them, lowest first, and the check of
// every include against them: a file may include its own floor and those below, never one above, so no circle can
// close between rooms on different floors and the roof stays something nothing leans on.
class HouseFloors {
public:
    static constexpr const char* kHeading = "## Floors";

    // One thing wrong with the tree: an include that goes up (`line` and `include` set), or a room the floors and
    // the tree disagree about (`line` 0, `include` empty).
    struct Finding {
        std::string file;  // relative to the tree's parent: "src/screens/Lives.cpp"
        int line = 0;      // from 1
        std::string include;
        std::string why;

        std::string describe() const;
    };

    // The floors of a README's text: every line of its `## Floors` section that starts with "- " is one floor, its
    // folders each in backticks. None, with `error` saying which line is wrong, when the section is missing or
    // empty, a line is not a list of folders, or a folder stands on two floors.
    static std::optional<HouseFloors> read(const std::string& readmeText, std::string& error);

    // Every include of every header and source under `tree` that goes up a floor, in file and line order, and every
    // folder of `tree` on no floor (or on a floor with no folder), and every source file outside a room.
    std::vector<Finding> check(const std::filesystem::path& tree) const;

    // The floor of a folder, from 0 for the ground; none when it is on no floor.
    std::optional<std::size_t> floorOf(const std::string& folder) const;
    const std::vector<std::vector<std::string>>& floors() const { return floors_; }

private:
    void checkFile(const std::filesystem::path& root, const std::filesystem::path& file,
                   std::vector<Finding>& findings) const;
    // The room an include lands in: the folder it names first when that is a room, else the room of the file it
    // reaches from the including file's own folder; none for a library's header.
    std::optional<std::string> roomOf(const std::filesystem::path& root, const std::filesystem::path& file,
                                      const std::string& include) const;

    std::vector<std::vector<std::string>> floors_;  // lowest first, each its folders as listed
};
