/*
 * Turns the text of a world index into a WorldIndex and back, refusing the whole text at the first
 * broken rule. parse splits the text into lines and hands the pairs to takeLine, which goes from
 * the format line to the title and then to the worlds' blocks; applyField checks one value and
 * stores it in the newest block. finish judges the blocks only after the last line, because a
 * world's keys may come in any order. These three report a fault as text, empty for none, and
 * parse puts the line number in front.
 */
#include "share/WorldIndex.h"

#include "core/OutsideFile.h"
#include "core/TextReader.h"
#include "share/WorldArchive.h"
#include "world/World.h"

#include <algorithm>
#include <set>
#include <sstream>

// The header states the archive's cap as a number of its own; the build stops if the two drift
// apart.
static_assert(WorldIndex::kMaxWorldBytes == WorldArchive::kMaxFileBytes, "an index lists what the game can read");
// The key, the sign and one blank on either side take 14 bytes, so 20 leaves a little room for
// extra blanks.
static_assert(WorldIndex::kMaxLineLength > World::kMaxDescriptionLength + 20, "a description's line fits");

namespace {

constexpr const char* kFormatKey = "format";
constexpr const char* kTitleKey = "title";
constexpr const char* kWorldKey = "world";
constexpr std::size_t kShaHexLength = 64;
constexpr const char* kHttps = "https://";

// Refuses control bytes, tab included, and DEL. Bytes from 0x80 up pass, so UTF-8 names get
// through.
bool plainText(const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would count as below
        // 0x20 without this cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

// Upper-case digits fail, so a digest has just one accepted spelling.
bool lowerHex(const std::string& text, std::size_t length) {
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// One text field of a card: its key, where it goes, and its longest length.
struct TextField {
    const char* key;
    // A pointer to member, so one loop in applyField can check and set the text fields of
    // whichever entry it is given.
    std::string WorldIndex::Entry::*field;
    std::size_t maxLength;
};

// As long as a pack's own fields may be (World), so every world file's card fits in an index.
const TextField kTextFields[] = {
    {"name", &WorldIndex::Entry::name, World::kMaxFieldLength},
    {"author", &WorldIndex::Entry::author, World::kMaxFieldLength},
    {"licence", &WorldIndex::Entry::licence, World::kMaxFieldLength},
    {"description", &WorldIndex::Entry::description, World::kMaxDescriptionLength},
};

// The fields of a world being read, and which of them its block has set.
struct Block {
    WorldIndex::Entry entry;
    // Holds unknown keys too, so repeating one is refused like repeating a known key.
    std::set<std::string> seen;
    std::size_t line = 0;  // of its `world =` line
};

std::string lineError(std::size_t line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

// The reason a finished block is not a world, or an empty text.
std::string finish(Block& block) {
    // Presence is all there is to test: applyField has already refused a value that breaks its
    // key's rule, and that ended the parse.
    static const char* const kRequired[] = {"name", "version", "file", "size", "sha256"};
    for (const char* key : kRequired) {
        if (block.seen.count(key) == 0) {
            return "world " + TextReader::quoted(block.entry.id) + " has no " + key;
        }
    }
    // All three picture keys or none. A block with picture and picture_size but no picture_sha256
    // compares true with false in the last test and is refused.
    const bool picture = block.seen.count("picture") != 0;
    if (picture != (block.seen.count("picture_size") != 0) || picture != (block.seen.count("picture_sha256") != 0)) {
        return "world " + TextReader::quoted(block.entry.id) +
               " wants picture, picture_size and picture_sha256 together";
    }
    if (block.seen.count("licence") == 0) {
        block.entry.licence = World::kDefaultLicence;
    }
    return "";
}

// Zero is refused, max itself is allowed. `out` is written only on success.
bool readSize(const std::string& value, std::uint64_t max, std::uint64_t& out) {
    std::uint64_t number = 0;
    if (!TextReader::wholeNumber(value, number) || number == 0 || number > max) {
        return false;
    }
    out = number;
    return true;
}

// Sets one field of a world's block from `key = value`; the reason it cannot, or an empty text. A key the game does
// not know is passed over.
std::string applyField(Block& block, const std::string& key, const std::string& value) {
    WorldIndex::Entry& entry = block.entry;
    for (const TextField& field : kTextFields) {
        if (key == field.key) {
            // Lengths are in bytes, so a letter that UTF-8 writes in two bytes counts twice.
            if (value.size() > field.maxLength) {
                return std::string(field.key) + " is longer than " + std::to_string(field.maxLength) + " bytes";
            }
            // An empty author or description reads the same as one left out; an empty name or
            // licence is refused, so the default licence stands in only for a missing key.
            if (value.empty() && key != "description" && key != "author") {
                return std::string(field.key) + " is empty";
            }
            entry.*field.field = value;
            return "";
        }
    }
    std::string reason;
    if (key == "version") {
        if (!World::acceptedVersion(value, reason)) {
            return "version: " + reason;
        }
        entry.version = value;
    } else if (key == "file" || key == "picture") {
        if (!WorldIndex::acceptedAddress(value, reason)) {
            return key + " " + reason;
        }
        (key == "file" ? entry.file : entry.picture) = value;
    } else if (key == "size") {
        if (!readSize(value, WorldIndex::kMaxWorldBytes, entry.size)) {
            return "size wants a whole number of bytes from 1 to " +
                   OutsideFile::sizeInWords(WorldIndex::kMaxWorldBytes);
        }
    } else if (key == "picture_size") {
        if (!readSize(value, WorldIndex::kMaxPictureBytes, entry.pictureSize)) {
            return "picture_size wants a whole number of bytes from 1 to " +
                   OutsideFile::sizeInWords(WorldIndex::kMaxPictureBytes);
        }
    } else if (key == "sha256" || key == "picture_sha256") {
        if (!lowerHex(value, kShaHexLength)) {
            return key + " wants 64 lower-case hex digits";
        }
        (key == "sha256" ? entry.sha256 : entry.pictureSha256) = value;
    } else {
        return "";
    }
    return "";
}

// What one "key = value" line of an index says, in the order an index is read: the format line first, then the
// index's title and the worlds' blocks, each opened by its world line. Gives why the line cannot be used; empty when
// it can.
std::string takeLine(const std::string& key, const std::string& value, std::size_t number, WorldIndex& index,
                     std::set<std::string>& ids, std::vector<Block>& blocks) {
    // `format` doubles as the reading state: 0 until the format line is taken, and above 0
    // afterwards, since values below 1 are refused.
    if (index.format == 0) {
        if (key != kFormatKey) {
            return "comes before the format line (\"format = 1\") an index starts with";
        }
        int format = 0;
        if (!TextReader::wholeNumber(value, format) || format < 1) {
            return "format wants a whole number from 1";
        }
        index.format = format;
        return "";
    }
    if (key == kWorldKey) {
        std::string reason;
        if (!World::acceptedId(value, reason)) {
            return "world " + reason;
        }
        // insert both records the id and tells, in `second`, whether it was new.
        if (!ids.insert(value).second) {
            return "world " + TextReader::quoted(value) + " is listed twice";
        }
        // Tested after the insert: the 200th world passes, the 201st makes the size 201 and is
        // refused.
        if (ids.size() > WorldIndex::kMaxWorlds) {
            return "more than " + std::to_string(WorldIndex::kMaxWorlds) + " worlds";
        }
        blocks.emplace_back();
        blocks.back().entry.id = value;
        blocks.back().line = number;
        return "";
    }
    // Before the first world line only the title counts, and a repeated title replaces the earlier
    // one. A title further down lands in a world's block as an unknown key.
    if (blocks.empty()) {
        if (key == kTitleKey) {
            if (value.size() > World::kMaxFieldLength) {
                return "title is longer than " + std::to_string(World::kMaxFieldLength) + " bytes";
            }
            index.title = value;
        }
        return "";
    }
    Block& block = blocks.back();
    if (!block.seen.insert(key).second) {
        return TextReader::quoted(key) + " is given twice for one world";
    }
    return applyField(block, key, value);
}

}  // namespace

// Sorts an address into three kinds: https, checked only for its bytes; any other scheme, refused;
// the rest, a relative path checked name by name. `reason` is worded to follow a key, as
// applyField joins them, and is left alone on success.
bool WorldIndex::acceptedAddress(const std::string& address, std::string& reason) {
    if (address.empty() || address.size() > kMaxAddressLength) {
        reason = "wants an address of 1 to " + std::to_string(kMaxAddressLength) + " bytes";
        return false;
    }
    // compare copes with an address shorter than the scheme, so no length test is needed. Case
    // matters: a scheme in capitals fails here and is refused by the "://" test below.
    const bool absolute = address.compare(0, std::char_traits<char>::length(kHttps), kHttps) == 0;
    if (absolute) {
        const bool printable = std::all_of(address.begin(), address.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte > 0x20 && byte < 0x7f;
        });
        if (!printable) {
            reason = "is an address with blanks or bytes past ASCII";
            return false;
        }
        return true;
    }
    if (address.find("://") != std::string::npos) {
        reason = "is not https: only https addresses are fetched";
        return false;
    }
    std::istringstream parts(address);
    std::string part;
    bool any = false;
    // "/a" and "a//b" both yield an empty part, which is how a leading or doubled slash is
    // refused.
    while (std::getline(parts, part, '/')) {
        // "." and ".." must be named here because their characters alone would pass; a name such
        // as "v1..2" is accepted.
        const bool plain =
            !part.empty() && part != "." && part != ".." && std::all_of(part.begin(), part.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '-' || c == '_';
            });
        if (!plain) {
            reason = "is not a plain relative path (letters, digits, '.', '-', '_' between slashes; no \"..\")";
            return false;
        }
        any = true;
    }
    // getline yields no empty part after a final slash, so "maps/" passes the loop and is caught
    // here.
    if (!any || address.back() == '/') {
        reason = "names a folder, not a file";
        return false;
    }
    return true;
}

// The query is cut first because it may hold slashes of its own. With the index at
// "a/b/index.txt?v=2" and the address "w/x.bin", the last slash is at position 3 and the result is
// "a/b/w/x.bin".
std::string WorldIndex::resolve(const std::string& indexUrl, const std::string& address) {
    if (address.compare(0, std::char_traits<char>::length(kHttps), kHttps) == 0) {
        return address;
    }
    // The index's folder: what stands before its last '/', past the scheme and host, with any query cut.
    std::string base = indexUrl.substr(0, indexUrl.find_first_of("?#"));
    const std::size_t schemeEnd = base.find("://");
    const std::size_t hostStart = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
    const std::size_t slash = base.rfind('/');
    // For a bare https host the last slash is the scheme's own, at position 7, while hostStart is
    // 5 + 3 = 8. Cutting there would lose the host, so the address is put behind it instead.
    if (slash == std::string::npos || slash < hostStart) {
        return base + "/" + address;
    }
    return base.substr(0, slash + 1) + address;
}

bool WorldIndex::parse(const std::string& text, WorldIndex& out, std::string& error) {
    if (text.size() > kMaxBytes) {
        error = "the index is longer than " + OutsideFile::sizeInWords(kMaxBytes);
        return false;
    }
    // Built aside and moved to `out` at the very end, so a text refused halfway leaves the
    // caller's index as it was.
    WorldIndex index;
    std::set<std::string> ids;
    std::vector<Block> blocks;
    std::istringstream lines(text);
    std::string line;
    std::size_t number = 0;
    while (std::getline(lines, line)) {
        // Blank lines count too, so the number in an error matches the one an editor shows.
        ++number;
        if (line.size() > kMaxLineLength) {
            error = lineError(number, "is longer than " + std::to_string(kMaxLineLength) + " bytes");
            return false;
        }
        std::string key;
        std::string value;
        const TextReader::LineKind kind = TextReader::keyValue(line, key, value);
        if (kind == TextReader::LineKind::Blank) {
            continue;
        }
        if (kind == TextReader::LineKind::NotAPair || !plainText(value)) {
            error = lineError(number, TextReader::excerpt(line) + " is not a \"key = value\" line of plain text");
            return false;
        }
        const std::string reason = takeLine(key, value, number, index, ids, blocks);
        if (!reason.empty()) {
            error = lineError(number, reason);
            return false;
        }
    }
    // Only a text without a single pair gets here with format 0, since takeLine refuses any other
    // pair that comes first.
    if (index.format == 0) {
        error = "no format line: not a world index";
        return false;
    }
    for (Block& block : blocks) {
        const std::string reason = finish(block);
        if (!reason.empty()) {
            // A missing key has no line of its own, so the error points at the block's world line.
            error = lineError(block.line, reason);
            return false;
        }
        index.worlds.push_back(std::move(block.entry));
    }
    out = std::move(index);
    return true;
}

// Nothing is checked here: the entries must already keep parse's rules, or the text is refused
// when read back. The title has to stand before the first world, where takeLine looks for it.
std::string WorldIndex::text(const WorldIndex& index) {
    std::ostringstream out;
    out << "# A list of Pellimor worlds, signed in " << kFileName << kSignatureSuffix << " beside it.\n";
    out << kFormatKey << " = " << kFormat << "\n";
    if (!index.title.empty()) {
        out << kTitleKey << " = " << index.title << "\n";
    }
    for (const Entry& world : index.worlds) {
        out << "\n" << kWorldKey << " = " << world.id << "\n";
        out << "name = " << world.name << "\n";
        if (!world.author.empty()) {
            out << "author = " << world.author << "\n";
        }
        out << "version = " << world.version << "\n";
        out << "licence = " << world.licence << "\n";
        if (!world.description.empty()) {
            out << "description = " << world.description << "\n";
        }
        out << "file = " << world.file << "\n";
        out << "size = " << world.size << "\n";
        out << "sha256 = " << world.sha256 << "\n";
        // The three picture lines are written or left out together, as finish demands.
        if (!world.picture.empty()) {
            out << "picture = " << world.picture << "\n";
            out << "picture_size = " << world.pictureSize << "\n";
            out << "picture_sha256 = " << world.pictureSha256 << "\n";
        }
    }
    return out.str();
}
