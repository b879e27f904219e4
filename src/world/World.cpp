/*
 * Reads a world's pack text into a World, writes one back, and answers questions about ids,
 * versions and play order. read() gets the bounded text and hands it to parse(), which looks for
 * the format first, since that decides how unknown lines are treated, and then goes through the
 * lines in order. Each line becomes a name, a field, a level entry or an unplayable entry that
 * holds the reason, so one bad line does not cost the rest. installed() and shipped() both go
 * through read(), while next() and first() step over the unplayable entries.
 */
#include "world/World.h"

#include "core/OutsideFile.h"
#include "core/TextReader.h"
#include "world/LevelFile.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kNameKey = "name";
constexpr const char* kLevelKey = "level";
constexpr const char* kFormatKey = "format";
constexpr const char* kIdKey = "id";
constexpr const char* kAuthorKey = "author";
constexpr const char* kVersionKey = "version";
constexpr const char* kLicenceKey = "licence";
constexpr const char* kDescriptionKey = "description";
constexpr const char* kSha256Key = "sha256";
constexpr std::size_t kMaxVersionParts = 4;
// Nine digits reach at most 999999999, which fits a 32-bit int or long, so a part that passes this
// limit cannot overflow when it is converted.
constexpr std::size_t kMaxVersionDigits = 9;
constexpr const char* kImageExtension = ".png";
constexpr const char* kSourceExtension = ".level";

bool endsWith(const std::string& text, const std::string& end) {
    // The text must be longer than the ending, so a file called just ".png" is not a level name.
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The pack's text, or why it cannot be had. A pack is a short list: a file far longer than any list of levels is
// refused rather than read into memory. A pack may come from anyone: its file is read only as a plain file, never
// through a link, and a refusal names the file, never what it holds.
bool readPackText(const std::string& path, std::string& text, std::string& reason) {
    OutsideFile file;
    if (file.read(path, World::kMaxPackBytes)) {
        text = file.takeBytes();
        return true;
    }
    // The file being absent and being too long get wording of their own, because they are about
    // packs in particular; every other refusal passes on the reader's reason after the file name.
    if (file.missing()) {
        reason = "no " + std::string(World::kPackFile) + " in the folder";
    } else if (file.refusal() == OutsideFile::Refusal::TooBig) {
        reason = std::string(World::kPackFile) + " is longer than a pack can be (" +
                 OutsideFile::sizeInWords(World::kMaxPackBytes) + ")";
    } else {
        reason = std::string(World::kPackFile) + ": " + file.reason();
    }
    return false;
}

// What a level line gives: the level, or a level that cannot be played and why.
World::Entry levelEntry(const std::string& folder, const std::string& file) {
    World::Entry entry;
    entry.name = file;
    std::string reason;
    // A refused name returns with entry.file still empty. packText() and find() skip such entries,
    // so a name that points outside the folder is neither written out again nor compared with a
    // path on disk.
    if (!World::acceptedFileName(file, reason)) {
        entry.problem = reason;
        return entry;
    }
    entry.name = fs::path(file).stem().string();
    if (folder.empty()) {
        // A pack not yet in a folder (a world file's manifest): there is nothing to look at.
        entry.file = file;
        return entry;
    }
    entry.file = (fs::path(folder) / file).string();
    // Only looked at here: a level is read when it is shown or played. What the name is decides now whether it
    // can ever be played, so a link, a FIFO or a device never reaches a reader.
    OutsideFile level;
    // On a refusal entry.file stays set and only problem is added: the level is unplayable but
    // keeps its place, can still be found by its path and is still written by packText().
    if (!level.look(entry.file, LevelFile::maxBytes(file), OutsideFile::Links::Refuse)) {
        entry.problem = level.reason() + ": " + TextReader::excerpt(file);
    }
    return entry;
}

// Says one line about a level that cannot be played, naming the pack and the line.
void warn(std::ostream& warnings, const std::string& pack, int line, const std::string& what) {
    warnings << "World " << TextReader::quoted(pack) << " line " << line << ": " << what << std::endl;
}

bool isDigits(const std::string& text) {
    // Empty text must be refused explicitly, since all_of is true for an empty range; this is what
    // turns away "1." as a format and "1..2" as a version.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A pack's `format = M.N`: two whole numbers, each a few digits.
bool formatOf(const std::string& value, int& major, int& minor) {
    const std::size_t dot = value.find('.');
    // Splits at the first dot, so "1.0.2" gives the minor text "0.2", which isDigits then refuses.
    // The lengths are checked before anything is converted, and the outputs are only meaningful
    // when the result is true.
    if (dot == std::string::npos || dot > kMaxVersionDigits || value.size() - dot - 1 > kMaxVersionDigits) {
        return false;
    }
    const std::string majorText = value.substr(0, dot);
    const std::string minorText = value.substr(dot + 1);
    return isDigits(majorText) && isDigits(minorText) && TextReader::wholeNumber(majorText, major) &&
           TextReader::wholeNumber(minorText, minor);
}

std::vector<std::string> versionParts(const std::string& version) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(version);
    while (std::getline(in, part, '.')) {
        parts.push_back(part);
    }
    // getline gives no last empty part after a closing dot: "1.2." would yield just "1" and "2"
    // and pass as a version. The empty part added here makes acceptedVersion() refuse it.
    if (!version.empty() && version.back() == '.') {
        parts.emplace_back();
    }
    return parts;
}

// The format line of a pack's text, looked for before the rest is read: what a newer minor adds is passed over
// wherever in the pack it stands.
bool findFormat(const std::string& text, int& major, int& minor) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::string key;
        std::string value;
        if (TextReader::keyValue(line, key, value) == TextReader::LineKind::Pair && key == kFormatKey) {
            int foundMajor = 0;
            int foundMinor = 0;
            // The first format line decides. If it is malformed the search ends with the outputs
            // untouched, so parse() keeps 0.0 and treats the pack as one without a format; the
            // warning comes later from readField().
            if (!formatOf(value, foundMajor, foundMinor)) {
                return false;
            }
            major = foundMajor;
            minor = foundMinor;
            return true;
        }
    }
    return false;
}

bool isLowerHex(const std::string& text) {
    // True for empty text as well, so the caller checks the length first.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// One of the lines that say what the world is; false when `key` is none of them. `problem` is set when the line
// is one of them but cannot be used.
bool readField(World& world, const std::string& key, const std::string& value, std::string& problem) {
    // A value that is too long is refused whole rather than cut, and the field keeps what it held
    // before.
    const auto bounded = [&](std::string& field, std::size_t most) {
        if (value.size() > most) {
            problem = key + " is longer than " + std::to_string(most) + " bytes";
        } else {
            field = value;
        }
    };
    if (key == kFormatKey) {
        int major = 0;
        int minor = 0;
        // The numbers are parsed only to validate the line and are then dropped: the world's
        // format was already set through findFormat() before any field was read.
        if (!formatOf(value, major, minor)) {
            problem = "a format is two whole numbers with a '.' between: " + TextReader::excerpt(value);
        }
    } else if (key == kIdKey) {
        if (World::acceptedId(value, problem)) {
            world.id = value;
        }
    } else if (key == kAuthorKey) {
        bounded(world.author, World::kMaxFieldLength);
    } else if (key == kVersionKey) {
        if (World::acceptedVersion(value, problem)) {
            world.version = value;
        }
    } else if (key == kLicenceKey) {
        bounded(world.licence, World::kMaxFieldLength);
    } else if (key == kDescriptionKey) {
        bounded(world.description, World::kMaxDescriptionLength);
    } else if (key == kSha256Key) {
        // Splits at the last blank, because a file name may contain spaces: "my level.png 5f2b..."
        // gives the file "my level.png" and the rest as its hash. With no blank at all both parts
        // stay empty, and the name check below refuses the line.
        const std::size_t blank = value.find_last_of(" \t");
        World::Checksum checksum;
        if (blank != std::string::npos) {
            checksum.file = TextReader::trim(value.substr(0, blank));
            checksum.sha256 = value.substr(blank + 1);
        }
        if (checksum.file.empty() || checksum.file.find('/') != std::string::npos || checksum.file == "." ||
            checksum.file == "..") {
            problem = "a sha256 line names a plain file name, then its hash: " + TextReader::excerpt(value);
        } else if (checksum.sha256.size() != World::kSha256HexLength || !isLowerHex(checksum.sha256)) {
            // The tests run from the name to the hash to duplicates, so a line is reported for its
            // first fault only, and a checksum is stored only after passing them all. A second
            // line for the same file leaves the first one in force.
            problem = "a SHA-256 is 64 lowercase hex digits: " + TextReader::excerpt(checksum.sha256);
        } else if (std::any_of(world.checksums.begin(), world.checksums.end(),
                               [&](const World::Checksum& other) { return other.file == checksum.file; })) {
            problem = "a second sha256 for " + TextReader::excerpt(checksum.file);
        } else {
            world.checksums.push_back(checksum);
        }
    } else {
        return false;
    }
    // True even when problem is set: the key was recognised, so parse() warns about the line but
    // does not list it as an unplayable level.
    return true;
}

}  // namespace

bool World::acceptedId(const std::string& id, std::string& reason) {
    // The empty case has to be settled first, as id[0] is read below.
    if (id.empty() || id.size() > kMaxIdLength) {
        reason = "an id is 1 to " + std::to_string(kMaxIdLength) + " characters: " + TextReader::excerpt(id);
        return false;
    }
    const auto allowed = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
    };
    // The first character may not be '.' or '-'. A folder named by an id with a leading dot would
    // count as hidden and be passed over by installed().
    const bool startsWell = (id[0] >= 'a' && id[0] <= 'z') || (id[0] >= '0' && id[0] <= '9');
    if (!startsWell || !std::all_of(id.begin(), id.end(), allowed)) {
        reason = "an id is a-z, 0-9, '-' and '.', starting with a letter or digit: " + TextReader::excerpt(id);
        return false;
    }
    return true;
}

std::string World::idFromName(const std::string& name) {
    std::string id;
    // Set while characters that cannot be kept go by. The '-' is written only when the next letter
    // or digit arrives, and only if something precedes it, so the ends stay bare: " --Sky!! 2"
    // becomes "sky-2". Bytes outside ASCII count as gaps too.
    bool gap = false;
    for (char c : name) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            if (gap && !id.empty()) {
                id += '-';
            }
            gap = false;
            id += c;
            if (id.size() >= kMaxIdLength) {
                break;
            }
        } else {
            gap = true;
        }
    }
    return id.empty() ? "world" : id;
}

bool World::acceptedVersion(const std::string& version, std::string& reason) {
    const std::vector<std::string> parts = versionParts(version);
    // Text with no parts is tested for separately, because all_of would accept it.
    const bool wellFormed = !parts.empty() && parts.size() <= kMaxVersionParts &&
                            std::all_of(parts.begin(), parts.end(), [](const std::string& part) {
                                return isDigits(part) && part.size() <= kMaxVersionDigits;
                            });
    if (!wellFormed) {
        reason = "a version is whole numbers with a '.' between, at most " + std::to_string(kMaxVersionParts) + ": " +
                 TextReader::excerpt(version);
        return false;
    }
    return true;
}

int World::compareVersions(const std::string& a, const std::string& b) {
    const std::vector<std::string> left = versionParts(a);
    const std::vector<std::string> right = versionParts(b);
    // Runs to the longer of the two, with a part that is not there left at 0, so "1.2" equals
    // "1.2.0". Parts compare as numbers, not text: for "1.2" and "1.10" the second step compares 2
    // with 10 and gives -1. The conversions' results are not checked, which is why both arguments
    // must be accepted versions.
    for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
        long l = 0;
        long r = 0;
        if (i < left.size()) {
            TextReader::wholeNumber(left[i], l);
        }
        if (i < right.size()) {
            TextReader::wholeNumber(right[i], r);
        }
        if (l != r) {
            return l < r ? -1 : 1;
        }
    }
    return 0;
}

std::string World::packText() const {
    std::ostringstream out;
    out << kFormatKey << " = " << kFormatMajor << '.' << kFormatMinor << '\n';
    const auto field = [&](const char* key, const std::string& value) {
        if (!value.empty()) {
            out << key << " = " << value << '\n';
        }
    };
    field(kIdKey, id);
    field(kNameKey, name);
    field(kAuthorKey, author);
    field(kVersionKey, version);
    field(kLicenceKey, licence);
    field(kDescriptionKey, description);
    // Entries that name no file, such as those made from unreadable lines, are left out, while a
    // level whose file was refused by look() is still written. Only the last part of the path goes
    // in, since acceptedFileName() refuses anything with a folder part.
    for (const Entry& level : levels) {
        if (!level.file.empty()) {
            out << kLevelKey << " = " << fs::path(level.file).filename().string() << '\n';
        }
    }
    for (const Checksum& checksum : checksums) {
        out << kSha256Key << " = " << checksum.file << ' ' << checksum.sha256 << '\n';
    }
    return out.str();
}

bool World::acceptedFileName(const std::string& file, std::string& reason) {
    if (file.empty()) {
        reason = "names no level file";
        return false;
    }
    // With '/' ruled out, "." and ".." are the remaining names that would lead to a folder instead
    // of a file in it.
    if (file.find('/') != std::string::npos || file == "." || file == "..") {
        reason = "a level file must lie in the pack's own folder: " + TextReader::excerpt(file);
        return false;
    }
    if (!endsWith(file, kImageExtension) && !endsWith(file, kSourceExtension)) {
        reason = "a level is a .png image or a .level source: " + TextReader::excerpt(file);
        return false;
    }
    return true;
}

World World::read(const std::string& folder, std::ostream& warnings) {
    World world;
    world.folder = folder;
    // Set before the pack is read, so that a world whose pack cannot be had still has a name to
    // show.
    world.name = fs::path(folder).filename().string();
    const std::string pack = (fs::path(folder) / kPackFile).string();
    std::string text;
    if (!readPackText(pack, text, world.problem)) {
        warnings << "World " << TextReader::quoted(folder) << ": " << world.problem << std::endl;
        return world;
    }
    return parse(folder, text, warnings);
}

World World::parse(const std::string& folder, const std::string& text, std::ostream& warnings) {
    World world;
    world.folder = folder;
    world.name = fs::path(folder).filename().string();
    const std::string pack = (fs::path(folder) / kPackFile).string();
    // Runs before any line is used: a newer major may give known keys another meaning, so the pack
    // is refused with no levels and not half read. Without a usable format line the major stays 0
    // and the pack reads as an older one.
    if (findFormat(text, world.formatMajor, world.formatMinor) && world.formatMajor > kFormatMajor) {
        world.problem = "made by a newer game: world file format " + std::to_string(world.formatMajor) + "." +
                        std::to_string(world.formatMinor) + ", this game reads " + std::to_string(kFormatMajor) + ".x";
        warnings << "World " << TextReader::quoted(folder) << ": " << world.problem << std::endl;
        return world;
    }
    // Lines a newer minor format added, which this game cannot know, are passed over in silence.
    const bool newerMinor = world.formatMajor == kFormatMajor && world.formatMinor > kFormatMinor;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::string key;
        std::string value;
        const TextReader::LineKind kind = TextReader::keyValue(line, key, value);
        if (kind == TextReader::LineKind::Blank) {
            continue;
        }
        if (kind == TextReader::LineKind::Pair && key == kNameKey && !value.empty()) {
            world.name = value;
            continue;
        }
        std::string problem;
        if (kind == TextReader::LineKind::Pair && readField(world, key, value, problem)) {
            if (!problem.empty()) {
                warn(warnings, pack, number, problem);
            }
            continue;
        }
        // Comes after readField(), so known fields are still read from a newer minor. Level lines
        // are exempt and go on to be listed; lines that are not pairs are still reported as
        // unusable.
        if (newerMinor && kind == TextReader::LineKind::Pair && key != kLevelKey) {
            continue;
        }
        // Unplayable entries count towards the limit too, so a file full of junk lines cannot grow
        // the list, or the warnings about it, without end.
        if (world.levels.size() == kMaxLevels) {
            warn(warnings, pack, number, "more than " + std::to_string(kMaxLevels) + " levels; the rest left out");
            break;
        }
        Entry entry;
        if (kind == TextReader::LineKind::Pair && key == kLevelKey) {
            entry = levelEntry(folder, value);
        } else {
            // An unusable line takes a place in the list under its line number, so the player sees
            // where something is wrong instead of a level silently gone.
            entry.name = "line " + std::to_string(number);
            entry.problem = "not a line a pack can hold: " + TextReader::excerpt(TextReader::trim(line));
        }
        if (!entry.playable()) {
            warn(warnings, pack, number, entry.problem);
        }
        world.levels.push_back(std::move(entry));
    }
    // Means no entry at all. A pack whose levels are all unplayable has no problem of its own;
    // there first() returns levels.size().
    if (world.levels.empty()) {
        world.problem = "the pack names no level";
        warnings << "World " << TextReader::quoted(folder) << ": " << world.problem << std::endl;
    }
    return world;
}

World World::shipped(std::ostream& warnings) {
    return read(kShippedFolder, warnings);
}

std::vector<World> World::installed(const std::string& dataFolder, std::ostream& warnings) {
    std::vector<World> worlds;
    if (dataFolder.empty()) {
        return worlds;
    }
    std::error_code error;
    const fs::path root = fs::path(dataFolder) / kWorldsFolder;
    std::vector<fs::path> folders;
    // The error_code forms do not throw on a failed read: a data folder without a worlds folder
    // simply gives an empty list, and an error part way ends the walk with the folders found so
    // far.
    for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        // Kept apart from the loop's own error, so one entry whose status cannot be read is
        // skipped without ending the walk.
        std::error_code statusError;
        // A hidden folder is no world: an install in progress (or one a killed process left) is unpacked there.
        const bool hidden = it->path().filename().string().rfind('.', 0) == 0;
        if (!hidden && it->is_directory(statusError) && fs::exists(it->path() / kPackFile, statusError)) {
            folders.push_back(it->path());
        }
    }
    // Directory order is unspecified, so sorting keeps the worlds in the same order from one start
    // to the next.
    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders) {
        worlds.push_back(read(folder.string(), warnings));
    }
    return worlds;
}

std::size_t World::next(std::size_t index) const {
    // Starts after index and does not wrap round. For the last level, or for levels.size() itself,
    // the loop does not run and the result is levels.size().
    for (std::size_t i = index + 1; i < levels.size(); ++i) {
        if (levels[i].playable()) {
            return i;
        }
    }
    return levels.size();
}

std::size_t World::first() const {
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i].playable()) {
            return i;
        }
    }
    return levels.size();
}

std::size_t World::find(const std::string& file) const {
    std::error_code error;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Equal text is tried first and needs no disk access; equivalent() then catches the same
        // file reached by another path, such as a relative one. Its error_code form returns false
        // for a file that is not there, so the search goes on to the next level.
        if (!levels[i].file.empty() && (levels[i].file == file || fs::equivalent(levels[i].file, file, error))) {
            return i;
        }
    }
    return levels.size();
}
