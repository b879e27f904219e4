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
// A pack may also say who made the world and on what terms, which a world file (docs/world-file.md) carries and
// its card shows; every one of these lines may be left out, and a pack of only names and levels reads as before:
//
//     format = 1.0                  the pack's format, major.minor: a newer minor's lines this game does not know
//                                   are passed over; a newer major is a world this game cannot read
//     id = meadow-isles             the world's own name for the machine: a-z, 0-9, '-' and '.', at most 64
//     author = Ada Pemberton        who made it
//     version = 1.2                 whole numbers with dots between; a newer version is a greater one
//     licence = CC BY-SA 4.0        on what terms it may be shared
//     description = Six short levels by the sea.
//     sha256 = 1-1.png 5f2b...      the SHA-256 of one file of the world, 64 hex digits (a world file's members)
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

    // The pack format this game writes; it reads every 1.x (a newer minor's unknown lines passed over).
    static constexpr int kFormatMajor = 1;
    static constexpr int kFormatMinor = 0;
    static constexpr std::size_t kMaxIdLength = 64;
    static constexpr std::size_t kMaxFieldLength = 200;  // an author, a licence, a version: a short line each
    static constexpr std::size_t kMaxDescriptionLength = 1000;
    static constexpr std::size_t kSha256HexLength = 64;
    // The terms a world is shared on when its maker names none (what `pellimor-world pack` and an export write).
    static constexpr const char* kDefaultLicence = "CC BY-SA 4.0";

    struct Entry {
        std::string file;     // the level's file, in the pack's folder; empty for a line that names none
        std::string name;     // what the level select calls it: the file's name without its extension
        std::string problem;  // empty when the level can be played; else why not, in a few words
        bool playable() const { return problem.empty(); }
    };

    // One `sha256 = FILE HEX` line: what a world file's member must hash to.
    struct Checksum {
        std::string file;    // a plain name in the pack's folder
        std::string sha256;  // 64 lowercase hex digits
    };

    std::string name;
    std::string folder;  // the pack's folder
    std::vector<Entry> levels;
    // What the pack says of itself; each empty when it does not say (formatMajor/Minor then 0: an older pack).
    int formatMajor = 0;
    int formatMinor = 0;
    std::string id;
    std::string author;
    std::string version;
    std::string licence;
    std::string description;
    std::vector<Checksum> checksums;  // in the pack's order; a file named twice is reported and its second left out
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
    // The data folder's worlds, each a subfolder holding a pack, by folder name; a folder without a pack, or whose
    // name starts with a '.', is passed over in silence (it is not a world).
    static std::vector<World> installed(const std::string& dataFolder, std::ostream& warnings);

    // The level after `index` in play order, or levels.size() when `index` is the last one. A level that cannot be
    // played is passed over, so a world run goes on with the rest.
    std::size_t next(std::size_t index) const;
    // The first level that can be played, or levels.size() when none can.
    std::size_t first() const;
    // The position of the level read from `file`, or levels.size().
    std::size_t find(const std::string& file) const;

    // The pack's text for this world: the format line, the fields that are set, the levels (their files' plain
    // names) and the checksums, in that order; parse() of it gives the same fields back.
    std::string packText() const;

    // Whether `id` can be a world's id: 1 to kMaxIdLength of a-z, 0-9, '-', '.', starting with a letter or digit
    // (so it is also a safe folder name). When not, `reason` says why.
    static bool acceptedId(const std::string& id, std::string& reason);
    // An id made from a world's name: lowercase letters and digits, every other run of characters one '-'; "world"
    // when nothing is left. Always accepted by acceptedId().
    static std::string idFromName(const std::string& name);
    // Whether `version` is whole numbers (at most 9 digits each, at most 4) with one '.' between each two.
    static bool acceptedVersion(const std::string& version, std::string& reason);
    // -1, 0 or 1 as version `a` is older than, the same as, or newer than `b`, part by part, a missing part 0
    // ("1.2" == "1.2.0" < "1.10"). Both must be accepted versions.
    static int compareVersions(const std::string& a, const std::string& b);

    // Whether `file` as a pack writes it names a level file the game can read: a plain name in the pack's own
    // folder (no folder part, so a pack cannot reach outside its folder) ending in .png or .level. When not,
    // `reason` says why.
    static bool acceptedFileName(const std::string& file, std::string& reason);
};
