#pragma once

#include "world/World.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A world as one file a player can give to another (`NAME.pellimor-world`, docs/world-file.md): a gzip-compressed
// POSIX tar archive of plain files side by side, no folder: the world's pack (`world.pack`, the manifest, with the
// world's id, name, author, version, licence and description and a SHA-256 of every other member), its levels
// (sources or images) and each level's proof replay (`NAME.replay` for the level `NAME.level` or `NAME.png`).
//
// A world file comes from a stranger, so reading one trusts nothing in it. The file is opened as a plain file
// only, never through a link, and no longer than kMaxFileBytes; its gzip stream is unpacked into memory no further
// than the total and the ratio allow (with room for the tar's own headers), and the tar is read from there, so
// nothing in it can make the reader unpack more; every member is checked from its header before a byte of it is
// held: a plain file (no link of either kind, no folder, no device, no FIFO), a plain name (no '/',
// no "..", no leading '.'), within its kind's bound, within the count and the total and the ratio to the file's
// size; then every member's SHA-256 is checked against the manifest, and a member the manifest does not name, or a
// name it gives without a member, refuses the file. A refusal is one line that names at most a member's name,
// escaped and short (TextReader::excerpt), never what a member holds. A file refused installs nothing.
//
// Built from a folder (fromFolder) or read from a file (read), an archive holds every member's bytes in memory,
// so writing it (write) or installing it (unpackInto) reads nothing more from outside.
class WorldArchive {
public:
    static constexpr const char* kExtension = ".pellimor-world";
    static constexpr const char* kProofExtension = ".replay";
    // The archive itself: a whole world file is read into memory, so it is bounded first.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;
    // The pack, 99 levels and a proof of each; nothing else may be in a world file.
    static constexpr std::size_t kMaxMembers = 1 + 2 * World::kMaxLevels;
    // A proof is a replay of one level from the title to its pole: a few KB; far more is no proof.
    static constexpr std::size_t kMaxProofBytes = 4 * 1024 * 1024;
    // All the members together, unpacked.
    static constexpr std::size_t kMaxTotalBytes = 64 * 1024 * 1024;
    // Unpacked bytes past kRatioFreeBytes may be at most kMaxRatio times the world file's size: level sources and
    // replays are text that packs well, but no world packs a thousandfold (a file made to fill the disk does).
    static constexpr std::size_t kMaxRatio = 200;
    static constexpr std::size_t kRatioFreeBytes = 1024 * 1024;
    static constexpr std::size_t kMaxNameLength = 100;  // a member's name, in bytes

    // The bounds a read applies; the defaults are the constants above. A test lowers one to reach it with a small
    // file.
    struct Limits {
        std::size_t fileBytes = kMaxFileBytes;
        std::size_t members = kMaxMembers;
        std::size_t memberBytes = 0;  // 0: each kind's own (LevelFile::maxBytes, kMaxProofBytes, World::kMaxPackBytes)
        std::size_t totalBytes = kMaxTotalBytes;
        std::size_t ratio = kMaxRatio;
    };

    struct Member {
        std::string name;    // a plain name: "world.pack", "1-2.level", "1-2.replay"
        std::string bytes;   // the whole file
        std::string sha256;  // 64 lowercase hex digits of `bytes`
    };

    // Builds the archive of the world in `folder`: its pack, every level it names and each level's proof beside
    // it, read as any world's files are (plain files only, never through a link, each within its bound). The
    // manifest is the pack with its fields completed (format, an id made from the name when it has none, version
    // "1" and the default licence when it names none) and a checksum of every other member. A level that cannot be
    // read, or a pack that names none, fails with `error` in one line; a level without a proof is not an error, it
    // is listed by unproven().
    static bool fromFolder(const std::string& folder, WorldArchive& out, std::string& error);

    // Reads the world file at `path`; false with refusal() set, in one line, when it is not a sound world file.
    // What a refused file held is dropped: members() is then empty.
    bool read(const std::string& path);
    bool read(const std::string& path, const Limits& limits);
    // The same for the bytes of a world file already in hand (the file's size for the ratio is bytes.size()).
    bool readBytes(const std::string& bytes);
    bool readBytes(const std::string& bytes, const Limits& limits);
    // Why the last read() refused the file, in one line without a line break; empty after a read that succeeded.
    const std::string& refusal() const { return refusal_; }

    // The world the manifest describes, parsed as World::parse parses a pack in `folder` (where it is unpacked;
    // empty until then, so its levels' files are looked for nowhere and its entries carry only names and
    // problems). Read the fields (id, name, author, version, licence, description) and the levels' names from it.
    const World& manifest() const { return manifest_; }
    // Every member, the pack first, then in the pack's order of levels, each level followed by its proof.
    const std::vector<Member>& members() const { return members_; }
    // The member of that name, or null.
    const Member* member(const std::string& name) const;
    // The name of the proof of the level file `levelFile` ("1-2.level" -> "1-2.replay"), whether or not it is held.
    static std::string proofName(const std::string& levelFile);
    // The proof of the level file `levelFile`, or null when the archive holds none.
    const Member* proofOf(const std::string& levelFile) const;
    // The levels' files (plain names, in the pack's order) that have no proof in the archive.
    std::vector<std::string> unproven() const;

    // Adds (or replaces) the proof of `levelFile`, a level the manifest names, and updates its checksum; false
    // with `error` set for a level the manifest does not name or bytes past kMaxProofBytes.
    bool setProof(const std::string& levelFile, const std::string& replayBytes, std::string& error);

    // Sets what the manifest says of the world from `fields` (its id, name, author, version, licence and
    // description; not its levels or checksums) and the pack member with it: an export names the world as its maker
    // wants it known. False, with `error` in one line and the archive unchanged, for an id or a version that cannot
    // be one, a field past its bound, or one holding a '#' or a line break (the pack would not read it back).
    bool describe(const World& fields, std::string& error);

    // Writes the archive to `path` through AtomicFile (a failed write leaves what was there). False, `error` set.
    bool write(const std::string& path, std::string& error) const;
    // The world file's bytes, as write() writes them. The same archive gives the same bytes (no times, owners or
    // modes of the maker's machine go into it).
    std::string bytes() const;

    enum class Existing {
        Refuse,   // a folder already at the target is left alone and the install refused
        Replace,  // the folder at the target is replaced whole by the new one (an update of the world)
    };
    // Installs the members as plain files (mode 0644) in the folder `target`, which must not be a link: they are
    // written into a new temporary folder beside it (same parent, so on the same disk), each pushed to the disk,
    // and only then the temporary folder is renamed to `target` (with Existing::Replace, exchanged with the old
    // folder in one step, the old then removed). On any failure nothing is left but what was there before, and
    // `error` says why in one line. The archive must have been read or built whole; manifest().folder is then
    // `target`.
    bool unpackInto(const std::string& target, Existing existing, std::string& error);

    // The SHA-256 of `bytes` as 64 lowercase hex digits (libsodium's crypto_hash_sha256).
    static std::string sha256(const std::string& bytes);
    // Whether `name` may be a member's name: 1 to kMaxNameLength bytes of letters, digits, ' ', '-', '_' and '.',
    // not starting with '.' or ' ' (so never ".", "..", a hidden file or a name with a '/'). When not, `reason` says
    // why, with the name escaped and short.
    static bool acceptedName(const std::string& name, std::string& reason);

private:
    bool refuse(const std::string& why);
    // Makes the manifest's checksums those of the members, and the pack member the manifest's text.
    void seal();

    World manifest_;
    std::vector<Member> members_;
    std::string refusal_;
};
