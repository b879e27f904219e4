#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

// A world: a name and its levels in the order they are played. The shipped world is the pack beside the shipped
// level; a player's own worlds are folders under the data folder's `worlds/`, each with a pack file:
//
//     # anything after a '#' is a comment
//     name = Meadow Isles           the world's name, shown by the level select (the folder's name when left out)
//     level = 1-1.png               its levels in order: level images or level sources, in the pack's own folder
//     level = 1-2.level
//
// A pack is read as far as it can be: a line that cannot be used, or a level whose file is missing, stays in the
// list as a level that cannot be played, with the reason in one line (also written to the warnings), and the rest
// of the world plays. Reading a pack opens only the pack file and looks at the levels' names in the folder: a level
// is read when it is played, so a world of many levels starts as fast as one of a few.
class World {
public:
    static constexpr const char* kPackFile = "world.pack";
    static constexpr const char* kShippedFolder = "Assets/Sprites/Tile Maps";
    static constexpr const char* kWorldsFolder = "worlds";   // below the game's data folder
    static constexpr std::size_t kMaxLevels = 99;            // lines past this are reported and left out
    static constexpr std::size_t kMaxPackBytes = 64 * 1024;  // a pack is a short list; anything longer is not one

    struct Entry {
        std::string file;     // the level's file, in the pack's folder; empty for a line that names none
        std::string name;     // what the level select calls it: the file's name without its extension
        std::string problem;  // empty when the level can be played; else why not, in a few words
        bool playable() const { return problem.empty(); }
    };

    std::string name;
    std::string folder;  // the pack's folder
    std::vector<Entry> levels;
    // Why the pack as a whole gave no levels (no pack file, an empty one); empty when it gave some.
    std::string problem;

    // Reads `folder`/world.pack; every line that cannot be used and every level that cannot be played is also
    // written to `warnings` in one line that names the pack.
    static World read(const std::string& folder, std::ostream& warnings);
    // The world that the pack text `text` makes in `folder`, as read() makes it once the text is in hand: every
    // line is used, or reported to `warnings`; the levels' files are looked at in `folder`, never read.
    static World parse(const std::string& folder, const std::string& text, std::ostream& warnings);
    // The world the game ships with.
    static World shipped(std::ostream& warnings);
    // The data folder's worlds, each a subfolder holding a pack, by folder name; a folder without a pack is passed
    // over in silence (it is not a world).
    static std::vector<World> installed(const std::string& dataFolder, std::ostream& warnings);

    // The level after `index` in play order, or levels.size() when `index` is the last one. A level that cannot be
    // played is passed over, so a world run goes on with the rest.
    std::size_t next(std::size_t index) const;
    // The first level that can be played, or levels.size() when none can.
    std::size_t first() const;
    // The position of the level read from `file`, or levels.size().
    std::size_t find(const std::string& file) const;

    // Whether `file` as a pack writes it names a level file the game can read: a plain name in the pack's own
    // folder (no folder part, so a pack cannot reach outside its folder) ending in .png or .level. When not,
    // `reason` says why.
    static bool acceptedFileName(const std::string& file, std::string& reason);
};
