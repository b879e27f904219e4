/*
 * Reads, builds and installs a world file: a gzip-compressed tar of a pack (the manifest), its
 * levels and their proofs. Reading runs from readBytes through gunzip, readMembers, readManifest
 * and matchManifest; any of them can stop it, and refuse then leaves the object empty with the
 * reason. Building starts in fromFolder, and describe and setProof change what is held; all three
 * call seal, which writes the hashes and the pack anew. The pack stands first in members_, where
 * describe and unpackInto look for it. unpackInto writes the members to a temporary folder and
 * then swaps that into place.
 */
#include "share/WorldArchive.h"

#include "core/AtomicFile.h"
#include "core/OutsideFile.h"
#include "core/TextReader.h"
#include "world/LevelFile.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// What the tar around the members may add to their bytes: a header, a long name's extended header and the padding
// to the next block for each, and the end of the archive with its record's padding.
constexpr std::size_t kTarBytesPerMember = 4 * 1024;
constexpr std::size_t kTarEndBytes = 64 * 1024;
constexpr std::size_t kReadChunk = 64 * 1024;
constexpr unsigned char kGzipMagic[] = {0x1f, 0x8b};
constexpr std::size_t kLibraryErrorLength = 60;  // of a library's complaint, quoted in a refusal
// Given both to the tar's entries and to the installed files, so a mode stated in a world file
// that was read is never applied.
constexpr mode_t kMemberMode = 0644;
constexpr const char* kInstallInfix = ".install-";  // the temporary folder: ".TARGET.install-XXXXXX" beside it

using ArchivePointer = std::unique_ptr<struct archive, int (*)(struct archive*)>;

// The text must be longer than the ending: "a.png" is a level's name, a bare ".png" is not.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool isLevelName(const std::string& name) {
    return endsWith(name, ".png") || endsWith(name, LevelFile::kSourceExtension);
}

// What a message says of a library's complaint: it may hold a member's name, so it is escaped and cut short.
std::string libraryError(struct archive* archive) {
    // libarchive may have no message to give, hence the null test. The text is cut before it is
    // escaped, so no escape sequence is split, though the quoted part may come out longer than the
    // limit.
    const char* said = archive_error_string(archive);
    return said == nullptr ? std::string("unknown error")
                           : TextReader::escaped(std::string(said).substr(0, kLibraryErrorLength));
}

// The kind of the entry, in a few words, when it is anything but a plain file; empty for a plain file.
std::string notAPlainFile(struct archive_entry* entry) {
    // Asked before the file type, because a tar's hard link can report itself as a regular file
    // and would then pass the switch below.
    if (archive_entry_hardlink(entry) != nullptr) {
        return "a hard link";
    }
    switch (archive_entry_filetype(entry)) {
    case AE_IFREG:
        return "";
    case AE_IFLNK:
        return "a symbolic link";
    case AE_IFDIR:
        return "a folder";
    case AE_IFCHR:
    case AE_IFBLK:
        return "a device";
    case AE_IFIFO:
        return "a named pipe";
    case AE_IFSOCK:
        return "a socket";
    default:
        return "not a plain file";
    }
}

// The longest a member of this name may be: the pack, a level of its kind, or a proof. 0 for a name that is none
// of them.
std::size_t kindBound(const std::string& name, const WorldArchive::Limits& limits) {
    std::size_t bound = 0;
    if (name == World::kPackFile) {
        bound = World::kMaxPackBytes;
    } else if (isLevelName(name)) {
        bound = LevelFile::maxBytes(name);
    } else if (endsWith(name, WorldArchive::kProofExtension)) {
        bound = WorldArchive::kMaxProofBytes;
    }
    // A memberBytes of 0 means no limit beyond the kind's own. A name of no known kind keeps its 0
    // through std::min, which is how readMembers recognises it.
    return limits.memberBytes == 0 ? bound : std::min(bound, limits.memberBytes);
}

// The gzip stream of a world file, unpacked into memory, no longer than `most`: the tar is read from these bytes,
// so nothing the tar holds (its own headers included) can make the reader unpack more.
bool gunzip(const std::string& packed, std::size_t most, std::string& tar, std::string& refusal, bool& tooLong) {
    // The raw format presents the whole unpacked stream as one entry, so a single header is read
    // and the rest is data. The tar inside is not looked at here.
    ArchivePointer archive(archive_read_new(), archive_read_free);
    archive_read_support_filter_gzip(archive.get());
    archive_read_support_format_raw(archive.get());
    struct archive_entry* entry = nullptr;
    // A file that starts as a gzip stream and fails later is a world file damaged, not some other file.
    const bool gzip = packed.size() >= 2 && static_cast<unsigned char>(packed[0]) == kGzipMagic[0] &&
                      static_cast<unsigned char>(packed[1]) == kGzipMagic[1];
    if (archive_read_open_memory(archive.get(), packed.data(), packed.size()) != ARCHIVE_OK ||
        archive_read_next_header(archive.get(), &entry) != ARCHIVE_OK) {
        refusal = (gzip ? "damaged or cut short (" : "not a world file (") + libraryError(archive.get()) + ")";
        return false;
    }
    // The raw reader also takes uncompressed data, so opening it proves nothing. The second test
    // covers a file that has the two magic bytes but no gzip header that libarchive accepts.
    if (!gzip || archive_filter_code(archive.get(), 0) != ARCHIVE_FILTER_GZIP) {
        refusal = "not a world file (not gzip-compressed)";
        return false;
    }
    char chunk[kReadChunk];
    for (;;) {
        const la_ssize_t got = archive_read_data(archive.get(), chunk, sizeof chunk);
        if (got < 0) {
            refusal = "damaged or cut short (" + libraryError(archive.get()) + ")";
            return false;
        }
        if (got == 0) {
            return true;
        }
        // Tested before the append, so `tar` never grows past `most`. The refusal stays empty in
        // this case: the caller knows which of its bounds was the smaller and words it.
        if (tar.size() + static_cast<std::size_t>(got) > most) {
            tooLong = true;
            return false;
        }
        tar.append(chunk, static_cast<std::size_t>(got));
    }
}

// Used both when the unpacked tar is too long and when the members' stated sizes add up to too
// much, so both ways of passing the bound read the same. The same holds for ratioRefusal.
std::string totalRefusal(const WorldArchive::Limits& limits) {
    return "its members are longer than a world can be (" + OutsideFile::sizeInWords(limits.totalBytes) + ")";
}

std::string ratioRefusal(const WorldArchive::Limits& limits) {
    return "unpacks to more than " + std::to_string(limits.ratio) + " times its size";
}

// Writes the whole of `bytes` to a new file `path` in a folder of the install's own, and pushes it to the disk.
bool writeNewFile(const std::string& path, const std::string& bytes, std::string& error) {
    // With O_EXCL a file already there is an error and is not overwritten. This also catches two
    // names that differ only in case, such as "A.png" and "a.png", on a file system that holds
    // them to be the same.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kMemberMode);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // One write may take only a part of the bytes, so the loop goes on from where the last one
    // stopped. An empty member skips it and still leaves an empty file.
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            // A write that puts nothing and reports no error would loop for ever; it is taken for
            // a full disk, since errno says nothing then.
            error = std::strerror(put < 0 ? errno : ENOSPC);
            ::close(fd);
            return false;
        }
        written += static_cast<std::size_t>(put);
    }
    const bool synced = ::fsync(fd) == 0;
    if (!synced) {
        error = std::strerror(errno);
    }
    // close stands before `synced` in the condition, so the descriptor is given back even when the
    // sync failed.
    return ::close(fd) == 0 && synced;
}

// Where the file system cannot exchange two folders in one step: the old folder goes aside into the temporary
// folder's name, the new one takes its place; only between the two renames is there no world at `target`.
bool replaceInTwoSteps(const std::string& temporary, const std::string& target, std::string& error) {
    // Built on the name mkdtemp made unique: for a target "caves" it is something like
    // ".caves.install-a1B2c3.old", in the same parent folder, so that a rename suffices.
    const std::string aside = temporary + ".old";
    // Nothing has moved yet if this fails, and the old world is still at `target`.
    if (::rename(target.c_str(), aside.c_str()) != 0) {
        error = "cannot replace " + TextReader::quoted(target) + ": " + std::strerror(errno);
        return false;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        // The message is made before the old world is renamed back, as that call may change errno.
        error = "cannot replace " + TextReader::quoted(target) + ": " + std::strerror(errno);
        ::rename(aside.c_str(), target.c_str());
        return false;
    }
    // The caller removes what is at the temporary folder's name: the old world.
    if (::rename(aside.c_str(), temporary.c_str()) != 0) {
        // The new world is already in place, so a failed rename here is no failure of the install:
        // the old world is removed under its aside name and true is returned.
        std::error_code ignored;
        fs::remove_all(aside, ignored);
    }
    return true;
}

// Pushes a folder's own entries to the disk, which fsync on the files in it does not promise.
// Errors are passed over, so a file system that cannot sync a folder does not stop an install.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::string WorldArchive::sha256(const std::string& bytes) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    // Two hex digits a byte and the terminating zero: 32 bytes make 64 digits in a buffer of 65.
    // The digits are in lower case, and matchManifest compares them as text.
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

// Decides whether a name may become a file in a world's folder; reading, packing and installing
// all ask it. The ranges are spelt out so that the locale has no say. "cave 2.png" passes,
// "../cave.png" fails on the slash, and ".." fails on its first character.
bool WorldArchive::acceptedName(const std::string& name, std::string& reason) {
    const auto allowed = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
               c == '_' || c == '.';
    };
    // The empty name has to be refused first, since name[0] is looked at below.
    if (name.empty() || name.size() > kMaxNameLength) {
        reason = "a member's name is 1 to " + std::to_string(kMaxNameLength) + " bytes: " + TextReader::excerpt(name);
        return false;
    }
    if (name.find('/') != std::string::npos) {
        reason = "a member lies outside the world's own folder: " + TextReader::excerpt(name);
        return false;
    }
    if (name[0] == '.' || name[0] == ' ' || !std::all_of(name.begin(), name.end(), allowed)) {
        reason = "a member's name is not a plain name: " + TextReader::excerpt(name);
        return false;
    }
    return true;
}

std::string WorldArchive::proofName(const std::string& levelFile) {
    // Only the last extension is dropped: "a.b.png" gives "a.b" and the proof's extension. Two
    // levels with one stem would therefore claim the same proof, which is why fromFolder and
    // matchManifest refuse such a pair.
    return fs::path(levelFile).stem().string() + kProofExtension;
}

// The pointer leads into members_, so it holds only until that vector changes, as it does in
// setProof, describe or a new read.
const WorldArchive::Member* WorldArchive::member(const std::string& name) const {
    for (const Member& held : members_) {
        if (held.name == name) {
            return &held;
        }
    }
    return nullptr;
}

const WorldArchive::Member* WorldArchive::proofOf(const std::string& levelFile) const {
    return member(proofName(fs::path(levelFile).filename().string()));
}

std::vector<std::string> WorldArchive::unproven() const {
    std::vector<std::string> files;
    for (const World::Entry& level : manifest_.levels) {
        // Members are held by plain names, so a level's path is cut to its last part before the
        // comparison. A level the manifest lists more than once is reported once, in the place
        // where it first appears.
        const std::string file = fs::path(level.file).filename().string();
        if (!file.empty() && proofOf(file) == nullptr && std::find(files.begin(), files.end(), file) == files.end()) {
            files.push_back(file);
        }
    }
    return files;
}

namespace {

// The members of the tar `tar`, each a plain file by a plain name and of a kind a world holds, within the bounds
// (`byRatio`: the most bytes the file's size allows); empty when they all are, else why not, in a few words.
std::string readMembers(const std::string& tar, const WorldArchive::Limits& limits, std::size_t byRatio,
                        std::vector<WorldArchive::Member>& found) {
    // Only the tar format is turned on and no filter, so a second compression inside the gzip
    // stream is not unpacked.
    ArchivePointer archive(archive_read_new(), archive_read_free);
    archive_read_support_format_tar(archive.get());
    if (archive_read_open_memory(archive.get(), tar.data(), tar.size()) != ARCHIVE_OK) {
        return "not a world file (" + libraryError(archive.get()) + ")";
    }
    std::size_t total = 0;
    std::set<std::string> names;
    std::string why;
    for (;;) {
        struct archive_entry* entry = nullptr;
        const int header = archive_read_next_header(archive.get(), &entry);
        if (header == ARCHIVE_EOF) {
            break;
        }
        // Anything but ARCHIVE_OK ends the reading, a mere warning included. If no member was read
        // before it, the bytes are called no world file; after the first one they count as
        // damaged.
        if (header != ARCHIVE_OK) {
            return (found.empty() ? "not a world file (" : "damaged or cut short (") + libraryError(archive.get()) +
                   ")";
        }
        const char* path = archive_entry_pathname(entry);
        // An entry without a readable path gets the empty name, which acceptedName turns down.
        const std::string name = path == nullptr ? std::string() : std::string(path);
        const std::string kind = notAPlainFile(entry);
        if (!kind.empty()) {
            return kind + ", not a plain file: " + TextReader::excerpt(name);
        }
        if (!WorldArchive::acceptedName(name, why)) {
            return why;
        }
        // A second member of the same name would be hidden from member(), which returns the first,
        // and would make writeNewFile fail during an install.
        if (!names.insert(name).second) {
            return "two members have the same name: " + TextReader::excerpt(name);
        }
        // The name is already counted here: with a limit of 20 the 21st member is refused, before
        // any of its bytes are read.
        if (names.size() > limits.members) {
            return "more than " + std::to_string(limits.members) + " members";
        }
        const std::size_t bound = kindBound(name, limits);
        if (bound == 0) {
            return "neither the pack, a level nor a proof: " + TextReader::excerpt(name);
        }
        // The size is needed before the data, for the bounds below and for the buffer. A negative
        // one would turn into a huge number in the cast that follows.
        if (!archive_entry_size_is_set(entry) || archive_entry_size(entry) < 0) {
            return "a member of no stated size: " + TextReader::excerpt(name);
        }
        const auto size = static_cast<std::uint64_t>(archive_entry_size(entry));
        // Compared while still 64 bits wide. Once it is within `bound` it fits a size_t, and the
        // casts below lose nothing.
        if (size > bound) {
            return "longer than its kind can be (" + OutsideFile::sizeInWords(bound) +
                   "): " + TextReader::excerpt(name);
        }
        // The sum of the stated sizes is checked before the buffer is made, so a header that
        // claims too much costs no memory. As it is checked for each member, it runs past a limit
        // by one member's bound at most.
        total += static_cast<std::size_t>(size);
        if (total > limits.totalBytes) {
            return totalRefusal(limits);
        }
        if (total > byRatio) {
            return ratioRefusal(limits);
        }
        WorldArchive::Member member;
        member.name = name;
        member.bytes.resize(static_cast<std::size_t>(size));
        std::size_t got = 0;
        // libarchive may hand over less than was asked for, so reading goes on until the stated
        // size is reached. An empty member never enters the loop.
        while (got < member.bytes.size()) {
            const la_ssize_t part = archive_read_data(archive.get(), &member.bytes[got], member.bytes.size() - got);
            // A 0 here means that the data ended early: a member stated as 100 bytes of which 60
            // arrive is refused, not kept with 40 zero bytes at its end.
            if (part <= 0) {
                return "damaged or cut short in " + TextReader::excerpt(name) +
                       (part < 0 ? " (" + libraryError(archive.get()) + ")" : std::string());
            }
            got += static_cast<std::size_t>(part);
        }
        // The hash is taken from the bytes that arrived; what the manifest says of it is compared
        // later, in matchManifest.
        member.sha256 = WorldArchive::sha256(member.bytes);
        found.push_back(std::move(member));
    }
    return "";
}

// The world the manifest `packBytes` describes: a pack with a format, an id and a version, every line of it read;
// empty when it is one, else why not.
std::string readManifest(const std::string& packBytes, World& world) {
    std::ostringstream warnings;
    world = World::parse("", packBytes, warnings);
    // One warning is enough to refuse the pack, so a line the parser complains of is not passed
    // over in a world file.
    if (!warnings.str().empty()) {
        // The pack's reader names the pack and the line; the first line it says is the refusal.
        std::string said = warnings.str().substr(0, warnings.str().find('\n'));
        // The message would otherwise repeat a name the refusal does not need: the prefix with the
        // pack's name is cut off and what follows it is kept.
        const std::string named = "World " + TextReader::quoted(World::kPackFile) + " ";
        if (said.compare(0, named.size(), named) == 0) {
            said = said.substr(named.size());
        } else if (said.compare(0, 10, "World \"\": ") == 0) {
            // The prefix with an empty name, World "": and a blank, is 10 characters long. It
            // comes from the empty folder given to parse above.
            said = said.substr(10);
        }
        return "the manifest: " + said;
    }
    if (world.formatMajor == 0) {
        return "the manifest names no format: not a world file";
    }
    if (world.id.empty() || world.version.empty()) {
        return std::string("the manifest names no ") + (world.id.empty() ? "id" : "version");
    }
    return "";
}

// The members in the manifest's order (the pack, then each level and its proof), every one of them named by the
// manifest with its hash and every name of it held; empty when so, else why not.
std::string matchManifest(const World& world, const std::vector<WorldArchive::Member>& found,
                          std::vector<WorldArchive::Member>& ordered) {
    // Every member but the pack is a level or the proof of one, in the manifest with its hash; every hash a member.
    std::set<std::string> names;
    for (const WorldArchive::Member& held : found) {
        // The names held are compared with the manifest in both directions: first whatever the
        // manifest names must be held, then whatever is held must be named.
        names.insert(held.name);
    }
    std::vector<std::string> levelFiles;
    std::set<std::string> stems;
    for (const World::Entry& level : world.levels) {
        // A world may list the same level more than once. It counts as one file, and without this
        // test its own stem would look like a clash.
        if (std::find(levelFiles.begin(), levelFiles.end(), level.file) != levelFiles.end()) {
            continue;
        }
        if (!stems.insert(fs::path(level.file).stem().string()).second) {
            return "two levels share the name " + TextReader::excerpt(fs::path(level.file).stem().string());
        }
        levelFiles.push_back(level.file);
    }
    for (const World::Checksum& checksum : world.checksums) {
        if (names.count(checksum.file) == 0) {
            return "the manifest names a member the file does not hold: " + TextReader::excerpt(checksum.file);
        }
    }
    // Separate from the checksums: a level that is listed but has neither a hash nor a member
    // passes the loop above and is caught here.
    for (const std::string& file : levelFiles) {
        if (names.count(file) == 0) {
            return "a level of the manifest is not in the file: " + TextReader::excerpt(file);
        }
    }
    ordered.clear();
    for (const WorldArchive::Member& held : found) {
        // The pack goes first wherever it stood in the tar, since unpackInto and describe take it
        // from the front. It is left out of the hash check below because it cannot hold its own
        // hash.
        if (held.name == World::kPackFile) {
            ordered.push_back(held);
        }
    }
    for (const WorldArchive::Member& held : found) {
        if (held.name == World::kPackFile) {
            continue;
        }
        const auto checksum = std::find_if(world.checksums.begin(), world.checksums.end(),
                                           [&](const World::Checksum& c) { return c.file == held.name; });
        if (checksum == world.checksums.end()) {
            return "a member not in the manifest: " + TextReader::excerpt(held.name);
        }
        if (checksum->sha256 != held.sha256) {
            return "a member does not match its SHA-256 (damaged or changed): " + TextReader::excerpt(held.name);
        }
        // A right hash is not enough: the member must also be a level of the list or bear the
        // proof name of one, so a stray picture is refused even when the manifest gives its hash.
        const bool isLevel = std::find(levelFiles.begin(), levelFiles.end(), held.name) != levelFiles.end();
        const bool isProof = std::any_of(levelFiles.begin(), levelFiles.end(), [&](const std::string& level) {
            return WorldArchive::proofName(level) == held.name;
        });
        if (!isLevel && !isProof) {
            return "neither a level of the world nor a level's proof: " + TextReader::excerpt(held.name);
        }
    }
    // Puts the rest in the manifest's order. If the tar held b.png, the pack, a's proof and a.png,
    // and the manifest lists a.png and then b.png, the result is the pack, a.png, a's proof,
    // b.png. A proof is optional, so one that is not found is left out without a complaint.
    for (const std::string& file : levelFiles) {
        for (const std::string& name : {file, WorldArchive::proofName(file)}) {
            const auto held =
                std::find_if(found.begin(), found.end(), [&](const WorldArchive::Member& m) { return m.name == name; });
            if (held != found.end()) {
                ordered.push_back(*held);
            }
        }
    }
    return "";
}

}  // namespace

// Returns false so that a caller can end with `return refuse(...)`. Members and manifest are
// emptied together, so nothing of a half-checked file can be written or installed later.
bool WorldArchive::refuse(const std::string& why) {
    refusal_ = why;
    members_.clear();
    manifest_ = World();
    return false;
}

bool WorldArchive::read(const std::string& path) {
    return read(path, Limits());
}

bool WorldArchive::readBytes(const std::string& bytes) {
    return readBytes(bytes, Limits());
}

bool WorldArchive::read(const std::string& path, const Limits& limits) {
    OutsideFile file;
    if (!file.read(path, limits.fileBytes, OutsideFile::Links::Refuse)) {
        // Only the size gets words of its own here, to name the limit for a world file; for other
        // failures, except a missing file, the reader's reason is passed on.
        if (file.refusal() == OutsideFile::Refusal::TooBig) {
            return refuse("longer than a world file can be (" + OutsideFile::sizeInWords(limits.fileBytes) + ")");
        }
        return refuse(file.missing() ? "no such file" : file.reason());
    }
    return readBytes(file.bytes(), limits);
}

bool WorldArchive::readBytes(const std::string& bytes, const Limits& limits) {
    // The object may hold an earlier world, so it is emptied before anything is checked.
    refusal_.clear();
    members_.clear();
    manifest_ = World();
    // Checked here as well, for bytes that did not come through read().
    if (bytes.size() > limits.fileBytes) {
        return refuse("longer than a world file can be (" + OutsideFile::sizeInWords(limits.fileBytes) + ")");
    }
    // The members' bytes, and so the tar around them, are bounded by the total and by the ratio to the file.
    const std::size_t byRatio = std::max(kRatioFreeBytes, limits.ratio * bytes.size());
    const std::size_t memberBytes = std::min(limits.totalBytes, byRatio);
    std::string tar;
    std::string why;
    bool tooLong = false;
    // The tar may be longer than the members by its headers and padding. With a limit of 10
    // members the allowance is 10 * 4096 + 65536 = 106496 bytes. readMembers then holds the
    // members alone to the exact bounds.
    if (!gunzip(bytes, memberBytes + limits.members * kTarBytesPerMember + kTarEndBytes, tar, why, tooLong)) {
        // When the stream was too long, the refusal names the bound that was the smaller and so
        // was the one passed.
        return refuse(!tooLong ? why : byRatio < limits.totalBytes ? ratioRefusal(limits) : totalRefusal(limits));
    }
    std::vector<Member> found;
    why = readMembers(tar, limits, byRatio, found);
    if (!why.empty()) {
        return refuse(why);
    }
    // The pack may stand anywhere in the tar, so it is looked for only after the members have been
    // read.
    const auto pack =
        std::find_if(found.begin(), found.end(), [](const Member& m) { return m.name == World::kPackFile; });
    if (pack == found.end()) {
        return refuse("no manifest (" + std::string(World::kPackFile) + ")");
    }
    World world;
    why = readManifest(pack->bytes, world);
    if (why.empty()) {
        std::vector<Member> ordered;
        why = matchManifest(world, found, ordered);
        // On a mismatch `ordered` may be filled only in part; the refusal just below empties
        // members_ again.
        members_ = std::move(ordered);
    }
    if (!why.empty()) {
        return refuse(why);
    }
    manifest_ = std::move(world);
    return true;
}

// Brings the manifest's hashes and the pack in line with the members. It relies on each member's
// sha256 being right for its bytes, so whoever changes the bytes must set the hash first. Pointers
// got from member() do not outlast it.
void WorldArchive::seal() {
    manifest_.checksums.clear();
    for (const Member& held : members_) {
        if (held.name != World::kPackFile) {
            manifest_.checksums.push_back({held.name, held.sha256});
        }
    }
    Member pack;
    pack.name = World::kPackFile;
    // The text is made after the checksums are filled in, because it carries them. The pack's own
    // hash can only follow from the finished text.
    pack.bytes = manifest_.packText();
    pack.sha256 = sha256(pack.bytes);
    // Later calls replace the pack at the front; the first one, from fromFolder, finds only levels
    // and proofs and puts it in before them.
    if (!members_.empty() && members_.front().name == World::kPackFile) {
        members_.front() = std::move(pack);
    } else {
        members_.insert(members_.begin(), std::move(pack));
    }
}

bool WorldArchive::fromFolder(const std::string& folder, WorldArchive& out, std::string& error) {
    std::ostringstream warnings;
    const World world = World::read(folder, warnings);
    if (!world.problem.empty()) {
        error = world.problem;
        return false;
    }
    for (const World::Entry& level : world.levels) {
        // One level that cannot be played stops the packing; it is not left out.
        if (!level.playable()) {
            error = "level " + TextReader::excerpt(level.name) + ": " + level.problem;
            return false;
        }
    }
    // Everything is built in a local archive, so `out` keeps what it had when any step fails.
    WorldArchive archive;
    archive.manifest_ = world;
    World& manifest = archive.manifest_;
    // readManifest refuses a pack without an id or a version, so a folder whose pack lacks them
    // gets values here: an id made from the name, and version "1".
    manifest.id = manifest.id.empty() ? World::idFromName(manifest.name) : manifest.id;
    manifest.version = manifest.version.empty() ? "1" : manifest.version;
    manifest.licence = manifest.licence.empty() ? World::kDefaultLicence : manifest.licence;
    std::set<std::string> stems;
    for (const World::Entry& level : world.levels) {
        const std::string file = fs::path(level.file).filename().string();
        std::string reason;
        // A level the pack lists again is already held, and its proof with it.
        if (archive.member(file) != nullptr) {
            continue;
        }
        if (!acceptedName(file, reason)) {
            error = "level " + reason;
            return false;
        }
        // Stems are compared because a proof is named by the stem: a picture and a source file
        // both called "cave" would share one proof.
        if (!stems.insert(fs::path(file).stem().string()).second) {
            error = "two levels share the name " + TextReader::excerpt(fs::path(file).stem().string());
            return false;
        }
        Member held;
        held.name = file;
        if (!LevelFile::readBytes(level.file, held.bytes, reason)) {
            error = "level " + TextReader::quoted(file) + ": " + reason;
            return false;
        }
        held.sha256 = sha256(held.bytes);
        archive.members_.push_back(std::move(held));

        OutsideFile proof;
        const std::string proofFile = proofName(file);
        if (proof.read((fs::path(folder) / proofFile).string(), kMaxProofBytes, OutsideFile::Links::Refuse)) {
            // The hash is filled in on the next line, once the bytes have been moved into the
            // member.
            Member replay{proofFile, proof.takeBytes(), ""};
            replay.sha256 = sha256(replay.bytes);
            archive.members_.push_back(std::move(replay));
        } else if (!proof.missing()) {
            // A level may have no proof, so a missing file is fine. One that is there but cannot
            // be taken, be it too long or a link, is an error, as otherwise the world would be
            // packed as if it had none.
            error = "proof " + TextReader::quoted(proofFile) + ": " +
                    (proof.refusal() == OutsideFile::Refusal::TooBig
                         ? "longer than a proof can be (" + OutsideFile::sizeInWords(kMaxProofBytes) + ")"
                         : proof.reason());
            return false;
        }
    }
    // Levels and proofs are complete by now, so their hashes can go into the pack. It becomes the
    // first member, which the parse below relies on.
    archive.seal();
    // The manifest as a reader of the file will have it: levels by their plain names, in no folder yet.
    std::ostringstream unused;
    archive.manifest_ = World::parse("", archive.members_.front().bytes, unused);
    out = std::move(archive);
    return true;
}

// Changes the six descriptive fields and leaves the levels and proofs alone. All checks come
// before the first assignment, so a refused value leaves the archive as it was.
bool WorldArchive::describe(const World& fields, std::string& error) {
    if (members_.empty()) {
        error = "an empty archive";
        return false;
    }
    if (!World::acceptedId(fields.id, error) || !World::acceptedVersion(fields.version, error)) {
        return false;
    }
    const std::pair<const char*, const std::string*> texts[] = {
        {"name", &fields.name},
        {"author", &fields.author},
        {"licence", &fields.licence},
        {"description", &fields.description},
    };
    for (const auto& [key, text] : texts) {
        // The description is told from the other fields by its address, as it alone has a bound of
        // its own.
        const std::size_t most = text == &fields.description ? World::kMaxDescriptionLength : World::kMaxFieldLength;
        if (text->size() > most) {
            error = std::string(key) + " is longer than " + std::to_string(most) + " bytes";
            return false;
        }
        // The values are written into the pack's text and parsed back from it at the end, so a
        // text must be able to make that trip unchanged. " Caves" is refused because trimming
        // turns it into "Caves".
        if (text->find_first_of("#\r\n") != std::string::npos || TextReader::trim(*text) != *text) {
            error = std::string(key) +
                    " cannot hold a '#', a line break or blanks at its ends: " + TextReader::excerpt(*text);
            return false;
        }
    }
    manifest_.id = fields.id;
    manifest_.name = fields.name;
    manifest_.author = fields.author;
    manifest_.version = fields.version;
    manifest_.licence = fields.licence;
    manifest_.description = fields.description;
    seal();
    std::ostringstream unused;
    // The manifest is taken from the pack just sealed, so it says what a reader of the file will
    // see, while the folder it had is kept.
    manifest_ = World::parse(manifest_.folder, members_.front().bytes, unused);
    return true;
}

bool WorldArchive::setProof(const std::string& levelFile, const std::string& replayBytes, std::string& error) {
    const std::string file = fs::path(levelFile).filename().string();
    const bool named = std::any_of(manifest_.levels.begin(), manifest_.levels.end(), [&](const World::Entry& level) {
        return fs::path(level.file).filename().string() == file;
    });
    // The level must be both listed and held. The second half also ensures that the search for its
    // position further down finds it.
    if (!named || member(file) == nullptr) {
        error = "not a level of the world: " + TextReader::excerpt(file);
        return false;
    }
    if (replayBytes.size() > kMaxProofBytes) {
        error = "longer than a proof can be (" + OutsideFile::sizeInWords(kMaxProofBytes) + ")";
        return false;
    }
    Member replay{proofName(file), replayBytes, sha256(replayBytes)};
    const auto held =
        std::find_if(members_.begin(), members_.end(), [&](const Member& m) { return m.name == replay.name; });
    // An earlier proof is replaced where it stands. A new one goes right behind its level, the
    // order that matchManifest gives a file it reads.
    if (held != members_.end()) {
        *held = std::move(replay);
    } else {
        const auto level =
            std::find_if(members_.begin(), members_.end(), [&](const Member& m) { return m.name == file; });
        members_.insert(level + 1, std::move(replay));
    }
    // The new proof's hash has to enter the manifest, or readBytes would refuse the file as
    // holding a member that is not in it.
    seal();
    return true;
}

std::string WorldArchive::bytes() const {
    // Declared before the archive, which writes into it through the callback and so must be gone
    // first.
    std::string out;
    ArchivePointer archive(archive_write_new(), archive_write_free);
    archive_write_add_filter_gzip(archive.get());
    // No time of the maker's machine in the gzip header either, so the same world packs to the same bytes.
    archive_write_set_filter_option(archive.get(), "gzip", "timestamp", nullptr);
    // Restricted pax writes plain ustar headers and adds an extended one only where an entry needs
    // it, which keeps small worlds small.
    archive_write_set_format_pax_restricted(archive.get());
    archive_write_set_bytes_in_last_block(archive.get(), 1);  // no padding after the gzip stream's end
    // libarchive hands over each finished block here. Returning the full length tells it that all
    // was taken; a smaller number would make it offer the rest again.
    const auto append = [](struct archive*, void* client, const void* buffer, size_t length) -> la_ssize_t {
        static_cast<std::string*>(client)->append(static_cast<const char*>(buffer), length);
        return static_cast<la_ssize_t>(length);
    };
    archive_write_open2(archive.get(), &out, nullptr, append, nullptr, nullptr);
    for (const Member& held : members_) {
        std::unique_ptr<struct archive_entry, void (*)(struct archive_entry*)> entry(archive_entry_new(),
                                                                                     archive_entry_free);
        archive_entry_set_pathname(entry.get(), held.name.c_str());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), kMemberMode);
        // The size goes into the header, which precedes the data, so it must be set before
        // archive_write_header.
        archive_entry_set_size(entry.get(), static_cast<la_int64_t>(held.bytes.size()));
        // A fixed time, like the fixed mode above, keeps the result dependent on the members'
        // names, bytes and order, not on when it was packed.
        archive_entry_set_mtime(entry.get(), 0, 0);
        archive_write_header(archive.get(), entry.get());
        archive_write_data(archive.get(), held.bytes.data(), held.bytes.size());
    }
    // Closing writes the end of the tar and the last of the gzip stream into `out`, so it has to
    // come before the return.
    archive_write_close(archive.get());
    return out;
}

bool WorldArchive::write(const std::string& path, std::string& error) const {
    // Without members the file would have no manifest, and readBytes would refuse it.
    if (members_.empty()) {
        error = "an empty archive";
        return false;
    }
    return AtomicFile().write(path, bytes(), error);
}

// Installs the members as the folder `target`. They are written to a temporary folder beside it
// and synced, and only then renamed into place, so a failure while writing leaves an installed
// world untouched.
bool WorldArchive::unpackInto(const std::string& target, Existing existing, std::string& error) {
    if (members_.empty() || members_.front().name != World::kPackFile) {
        error = "nothing to install";
        return false;
    }
    // Made absolute so that a bare name has a parent too: "caves", asked for in /games, gives the
    // parent /games.
    const fs::path where = fs::absolute(fs::path(target)).lexically_normal();
    const fs::path parent = where.parent_path();
    std::error_code failed;
    // A failure is not looked at here; it shows when mkdtemp cannot make its folder in the parent.
    fs::create_directories(parent, failed);
    struct stat there {};
    // lstat does not follow a link, so a symbolic link at the target counts as no folder, even if
    // it leads to one.
    const bool present = ::lstat(where.c_str(), &there) == 0;
    if (present && !S_ISDIR(there.st_mode)) {
        error = TextReader::quoted(where.string()) + " is not a folder";
        return false;
    }
    if (present && existing == Existing::Refuse) {
        error = TextReader::quoted(where.string()) + " is already there";
        return false;
    }

    // The folder lies in the target's own parent, as a rename works only within one file system.
    // mkdtemp replaces the six X's in place, so `pattern` holds the real name afterwards.
    std::string pattern = (parent / ("." + where.filename().string() + kInstallInfix + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a folder in " + TextReader::quoted(parent.string()) + ": " + std::strerror(errno);
        return false;
    }
    const std::string temporary = pattern;
    // From here on, failures leave through this helper, so that the temporary folder does not stay
    // behind.
    const auto fail = [&](const std::string& why) {
        fs::remove_all(temporary, failed);
        error = why;
        return false;
    };
    for (const Member& held : members_) {
        std::string reason;
        // The names are tested again right before they become paths, whichever way the members
        // came into the archive.
        if (!acceptedName(held.name, reason)) {
            return fail(reason);
        }
        if (!writeNewFile((fs::path(temporary) / held.name).string(), held.bytes, reason)) {
            return fail("cannot write " + TextReader::quoted(held.name) + ": " + reason);
        }
    }
    // The new folder's entries reach the disk before it is renamed, so that a crash does not leave
    // the target's name on a folder with files missing.
    syncFolder(temporary);
    if (present) {
        // One step: the new folder takes the old one's place, and the old is in the temporary folder's.
        if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, where.c_str(), RENAME_EXCHANGE) != 0 &&
            !replaceInTwoSteps(temporary, where.string(), error)) {
            // Both ways of replacing leave the new world under the temporary name when they fail,
            // so what fail() removes is not the old one.
            return fail(error);
        }
        // After the swap this name holds the old world. Errors are passed over, since the new one
        // is already in place.
        fs::remove_all(temporary, failed);
    } else if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, where.c_str(), RENAME_NOREPLACE) != 0) {
        // RENAME_NOREPLACE fails if something has appeared at the target since the lstat above, so
        // that is reported and not overwritten.
        return fail("cannot install into " + TextReader::quoted(where.string()) + ": " + std::strerror(errno));
    }
    // The renames changed the parent's entries, so it is the parent that has to be synced now.
    syncFolder(parent.string());
    std::ostringstream unused;
    // Parsed again with the installed folder, so that the manifest belongs to the world where it
    // now lies.
    manifest_ = World::parse(where.string(), members_.front().bytes, unused);
    return true;
}
