#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A list of worlds that someone publishes on a web host for players to fetch: each world's card (id, name, author,
// version, licence, a short description), where its world file lies with the exact size and SHA-256 it must have,
// and a picture for the list. The file is a stranger's, so it is read within fixed bounds, and only once its
// detached Ed25519 signature checks against one of the keys the player trusts (IndexSignature). The format is in
// docs/world-index.md: `key = value` lines, a `world = ID` line opening each world's block.
class WorldIndex {
public:
    static constexpr int kFormat = 1;                     // what this game writes; it reads every format from 1
    static constexpr std::size_t kMaxBytes = 256 * 1024;  // an index is a short list; anything longer is not one
    static constexpr std::size_t kMaxWorlds = 200;        // worlds past this are refused with the whole index
    static constexpr std::size_t kMaxLineLength = 1100;   // World::kMaxDescriptionLength fits, with its key
    static constexpr std::size_t kMaxAddressLength = 500;
    static constexpr std::uint64_t kMaxWorldBytes = 64ull * 1024 * 1024;  // WorldArchive::kMaxFileBytes
    static constexpr std::uint64_t kMaxPictureBytes = 256 * 1024;         // a card's picture is small
    static constexpr unsigned kMaxPictureSide = 512;                      // pixels, either way
    static constexpr const char* kFileName = "index.txt";
    static constexpr const char* kSignatureSuffix = ".sig";  // index.txt.sig beside it

    struct Entry {
        std::string id;    // the world's id (World::acceptedId), also its folder's name: "meadow-isles"
        std::string name;  // "Meadow Isles"
        std::string author;
        std::string version;      // World::acceptedVersion: "1.2"; a greater one is newer
        std::string licence;      // "CC BY-SA 4.0" when the index leaves it out
        std::string description;  // may be empty
        std::string file;         // the world file: relative to the index, or an absolute https address
        std::uint64_t size = 0;   // its exact size in bytes, which is also the cap on what is fetched
        std::string sha256;       // its SHA-256, 64 lower-case hex digits
        std::string picture;      // a PNG's address like `file`'s; empty when the world has none
        std::uint64_t pictureSize = 0;
        std::string pictureSha256;
    };

    int format = 0;     // the format the file says it is written in
    std::string title;  // what the index calls itself; may be empty
    std::vector<Entry> worlds;

    // Reads an index's text. False with `error` set to one line when it is not an index within the bounds: too
    // long, a line too long, no format line, a line that is no `key = value`, a field out of its bounds, a world
    // without one of its required fields, two worlds with one id, more than kMaxWorlds worlds. A key this game does
    // not know is passed over, so a later format that only adds keys is read by this game.
    static bool parse(const std::string& text, WorldIndex& out, std::string& error);
    // The text of `index`, which parse() reads back to the same index.
    static std::string text(const WorldIndex& index);

    // Whether `address` may name a file of the index: an absolute `https://` address, or a relative path of plain
    // names (letters, digits, '.', '-', '_' and '/' between names; never "..", never starting with '/'). When not,
    // `reason` says why.
    static bool acceptedAddress(const std::string& address, std::string& reason);
    // The address of `address` read against the index's own address `indexUrl`: itself when absolute, else in the
    // index's folder.
    static std::string resolve(const std::string& indexUrl, const std::string& address);
};
