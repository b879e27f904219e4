#include "world/LevelFile.h"

#include "core/FileStamp.h"
#include "core/GameMemory.h"
#include "core/TextReader.h"
#include "level/LevelImageRows.h"
#include "level/MapLoader.h"
#include "levelsource/LevelImageHeader.h"
#include "levelsource/LevelSource.h"
#include "levelsource/LevelSourceError.h"
#include "levelsource/LevelSourceMarkers.h"
#include "replay/Replay.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>

namespace {

// Several games may play in one process, each on its own thread: they share what was read, under one lock, and
// each holds what it was handed for as long as it builds from it, whatever the others read meanwhile.
struct KeptFile {
    FileStamp stamp;  // the file as it was when read
    std::shared_ptr<const LevelFile> file;
};

struct KeptFiles {
    std::mutex lock;
    std::map<std::string, KeptFile> files;  // by the name as given; the stamp tells a changed or another file
};

// A world's levels and a few of the player's own: a few KB of markers each. Past this many every other is let go.
constexpr std::size_t kMaxKeptFiles = 32;

KeptFiles& kept() {
    static KeptFiles levels;
    return levels;
}

std::atomic<std::uint64_t> decoded{0};

// The source in `fileName`; none when it cannot be read or has a mistake, with `where` the file or the file and the
// mistake's line ("levels/1-2.level:14") and `reason` what is wrong.
std::optional<LevelSource> parseSource(const std::string& fileName, std::string& where, std::string& reason) {
    where = fileName;
    std::string bytes;
    if (!LevelFile::readBytes(fileName, bytes, reason)) {
        return std::nullopt;
    }
    std::istringstream in(std::move(bytes));
    try {
        return LevelSource::parse(in);
    } catch (const LevelSourceError& error) {
        where += ":" + std::to_string(error.line());
        reason = error.message();
        return std::nullopt;
    }
}

// Fills `file` from the level in `fileName`; false, with one line on standard output, when it cannot.
bool decode(const std::string& fileName, LevelFile& file) {
    ++decoded;
    if (LevelFile::isSource(fileName)) {
        std::string where;
        std::string reason;
        const std::optional<LevelSource> source = parseSource(fileName, where, reason);
        if (!source) {
            std::cout << where << ": " << reason << std::endl;
            return false;
        }
        // The markers the game's scan would read from the very image `pellimor-level build` writes, taken from
        // the source without painting it: a source and the image built from it are one level.
        LevelSourceMarkers::append(*source, file.markers);
        file.info = LevelFile::infoOf(fileName, *source);
    } else {
        // Only the markers outlive this block: the picture is let go as soon as it is scanned.
        sf::Image image;
        std::string bytes;
        std::string reason;
        OutsideFile level;
        if (!level.read(fileName, LevelFile::kMaxImageBytes, OutsideFile::Links::Refuse)) {
            if (level.missing()) {
                MapLoader::reportUnreadable(fileName);
            } else {
                std::cout << TextReader::escaped(fileName) << ": " << level.reason() << std::endl;
            }
            return false;
        }
        bytes = level.takeBytes();
        // A PNG is read a row at a time, so the whole picture is never in memory; any other picture, or one that
        // cannot be read that way, is decoded whole by the image library.
        unsigned width = 0;
        unsigned height = 0;
        if (std::string size;
            LevelImageHeader::fitsBounds(bytes, size) && LevelImageRows::scan(bytes, file.markers, width, height)) {
            file.info = LevelInfo::ofImage(fileName, static_cast<float>(width));
        } else {
            if (!LevelFile::decodeImage(bytes, image)) {
                MapLoader::reportUnreadable(fileName);
                return false;
            }
            file.info = LevelInfo::ofImage(fileName, static_cast<float>(image.getSize().x));
            LevelMarkers::scan(image, file.markers);
        }
    }
    const auto pole = std::find_if(file.markers.begin(), file.markers.end(), [](const LevelMarkers::Marker& marker) {
        return marker.row->creates == MarkerColour::Creates::Pole;
    });
    if (pole != file.markers.end()) {
        file.info.poleX = static_cast<float>(pole->x);
    }
    return true;
}

}  // namespace

bool LevelFile::isSource(const std::string& fileName) {
    return std::filesystem::path(fileName).extension() == kSourceExtension;
}

std::shared_ptr<const LevelFile> LevelFile::read(const std::string& fileName) {
    GameMemory::Outside outside;  // what is kept is the process's, shared by every game
    KeptFiles& levels = kept();
    // The stamp is taken before the file is read: a file saved in between is read again next time.
    FileStamp stamp;
    const bool stamped = FileStamp::of(fileName, stamp);
    {
        const std::lock_guard<std::mutex> hold(levels.lock);
        const auto found = levels.files.find(fileName);
        if (found != levels.files.end()) {
            if (stamped && found->second.stamp == stamp) {
                return found->second.file;
            }
            levels.files.erase(found);
        }
    }
    // Read without the lock, so a game that builds from what it has waits for no other game's file.
    auto file = std::make_shared<LevelFile>();
    if (!decode(fileName, *file)) {
        return nullptr;
    }
    if (stamped) {  // a file whose stamp cannot be read is read at every call
        const std::lock_guard<std::mutex> hold(levels.lock);
        if (levels.files.size() >= kMaxKeptFiles) {
            levels.files.clear();
        }
        levels.files[fileName] = KeptFile{stamp, file};
    }
    return file;
}

std::uint64_t LevelFile::decodes() {
    return decoded.load();
}

void LevelFile::forget() {
    GameMemory::Outside outside;  // what is kept is the process's, shared by every game
    KeptFiles& levels = kept();
    const std::lock_guard<std::mutex> hold(levels.lock);
    levels.files.clear();
}

// A level the game can read has a hash, as the progress and the best runs keep it.
static_assert(LevelFile::kMaxImageBytes <= Replay::kMaxLevelFileBytes &&
              LevelFile::kMaxSourceBytes <= Replay::kMaxLevelFileBytes);

std::size_t LevelFile::maxBytes(const std::string& fileName) {
    return isSource(fileName) ? kMaxSourceBytes : kMaxImageBytes;
}

bool LevelFile::readBytes(const std::string& fileName, std::string& bytes, std::string& reason,
                          OutsideFile::Links links) {
    OutsideFile file;
    if (!file.read(fileName, maxBytes(fileName), links)) {
        if (file.refusal() == OutsideFile::Refusal::Folder) {
            reason = isSource(fileName) ? "it is a folder, not a level source" : "it is a folder, not an image";
        } else {
            reason = file.reason();
        }
        return false;
    }
    bytes = file.takeBytes();
    return true;
}

bool LevelFile::decodeImage(const std::string& bytes, sf::Image& image) {
    // The image library makes room for whatever size the header claims before reading a pixel.
    if (std::string size; !LevelImageHeader::fitsBounds(bytes, size)) {
        return false;
    }
    // The image library explains a failed decode on its own error stream; the caller's one line is enough.
    std::streambuf* const libraryErrors = sf::err().rdbuf(nullptr);
    const bool decoded = !bytes.empty() && image.loadFromMemory(bytes.data(), bytes.size());
    sf::err().rdbuf(libraryErrors);
    return decoded;
}

bool LevelFile::canRead(const std::string& fileName, std::string& reason) {
    if (!isSource(fileName)) {
        std::string bytes;
        if (!readBytes(fileName, bytes, reason)) {
            return false;
        }
        sf::Image image;
        if (!decodeImage(bytes, image)) {
            reason = "not an image the game can read (damaged, or not a PNG)";
            return false;
        }
        return true;
    }
    std::string where;
    if (!parseSource(fileName, where, reason)) {
        reason = where + ": " + reason;
        return false;
    }
    return true;
}

LevelInfo LevelFile::infoOf(const std::string& fileName, const LevelSource& source) {
    LevelInfo info = LevelInfo::ofImage(fileName, static_cast<float>(source.width()));
    info.name = source.name().value_or(info.name);
    info.clock = source.clock().value_or(LevelInfo::kDefaultClock);
    info.look = source.look().value_or(LevelLook::Day);
    for (const LevelMarker& marker : source.markers()) {
        if (marker.kind == MarkerKind::Pole) {
            info.poleX = static_cast<float>(marker.x);
            break;
        }
    }
    return info;
}
