#include "world/LevelInfo.h"

#include "core/OutsideFile.h"
#include "core/TextReader.h"
#include "levelsource/LevelSource.h"
#include "levelsource/LevelSourceError.h"
#include "world/LevelFile.h"

#include <filesystem>
#include <sstream>

bool LevelInfo::peek(const std::string& file, LevelInfo& info, std::string& reason) {
    // The levels peeked at are a pack's, which may come from anyone: a link is refused, and a reason quotes the
    // file's name escaped and nothing of what it holds.
    const std::string shownFile = TextReader::escaped(file);
    if (!LevelFile::isSource(file)) {
        // Only the file itself is looked at: decoding a large image for its name would cost more than the list.
        OutsideFile image;
        if (!image.look(file, LevelFile::kMaxImageBytes)) {
            reason = shownFile + ": " + (image.missing() ? std::string("no such level image") : image.reason());
            return false;
        }
        info = ofImage(file, 0.f);
        return true;
    }
    std::string bytes;
    if (!LevelFile::readBytes(file, bytes, reason, OutsideFile::Links::Refuse)) {
        reason = shownFile + ": " + reason;
        return false;
    }
    std::istringstream in(std::move(bytes));
    try {
        const LevelSource source = LevelSource::parse(in);
        info = LevelFile::infoOf(file, source);
        return true;
    } catch (const LevelSourceError& error) {
        reason = shownFile + ":" + std::to_string(error.line()) + ": " + error.message();
        return false;
    }
}

LevelInfo LevelInfo::ofImage(const std::string& file, float width) {
    LevelInfo info;
    // For example, "levels/1-2.png" is named "1-2".
    info.name = std::filesystem::path(file).stem().string();
    info.width = width;
    return info;
}
