#include "world/LevelFile.h"

#include "core/GameMemory.h"

#include "core/FileStamp.h"
#include "core/TextReader.h"
#include "level/MapLoader.h"
#include "levelsource/LevelImageHeader.h"
#include "levelsource/LevelImageWriter.h"
#include "levelsource/LevelSource.h"
#include "levelsource/LevelSourceError.h"
#include "replay/Replay.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>
#include <mutex>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>

namespace {

struct KeptFile {
    bool valid = false;  // `file` belongs to the file `stamp` describes
    FileStamp stamp;
    LevelFile file;
};

KeptFile& kept() {
    static KeptFile level;
    return level;
}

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
    sf::Image image;
    if (LevelFile::isSource(fileName)) {
        std::string where;
        std::string reason;
        const std::optional<LevelSource> source = parseSource(fileName, where, reason);
        if (!source) {
            std::cout << where << ": " << reason << std::endl;
            return false;
        }
        // Built into the very image `pellimor-level build` writes, and scanned as the game scans every image: a
        // source and the image built from it are one level.
        image = LevelImageWriter::render(*source);
        file.info = LevelFile::infoOf(fileName, *source);
    } else {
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
        if (!LevelFile::decodeImage(bytes, image)) {
            MapLoader::reportUnreadable(fileName);
            return false;
        }
        file.info = LevelInfo::ofImage(fileName, static_cast<float>(image.getSize().x));
    }
    LevelMarkers::scan(image, file.markers);
    const auto pole = std::find_if(file.markers.begin(), file.markers.end(), [](const LevelMarkers::Marker& marker) {
        return marker.row->creates == MarkerColour::Creates::Pole;
    });
    if (pole != file.markers.end()) {
        file.info.poleX = static_cast<float>(pole->x);
    }
    return true;
}

// Games on several threads read the same kept level.
std::recursive_mutex& keptLock() {
    static std::recursive_mutex lock;
    return lock;
}

}  // namespace

bool LevelFile::isSource(const std::string& fileName) {
    return std::filesystem::path(fileName).extension() == kSourceExtension;
}

const LevelFile* LevelFile::read(const std::string& fileName) {
    GameMemory::Outside outside;  // the decoded level is the process's, kept for every game
    std::lock_guard<std::recursive_mutex> held(keptLock());
    KeptFile& level = kept();
    // The stamp is taken before the file is read: a file saved in between is read again next time.
    FileStamp stamp;
    const bool stamped = FileStamp::of(fileName, stamp);
    if (stamped && level.valid && level.stamp == stamp) {
        return &level.file;
    }
    forget();
    if (!decode(fileName, level.file)) {
        level.file = LevelFile();
        return nullptr;
    }
    level.stamp = stamp;
    level.valid = stamped;  // a file whose stamp cannot be read is read at every call
    return &level.file;
}

void LevelFile::forget() {
    GameMemory::Outside outside;
    std::lock_guard<std::recursive_mutex> held(keptLock());
    KeptFile& level = kept();
    level.valid = false;
    level.stamp = FileStamp();
    level.file = LevelFile();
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
