/*
 * Gathers what a level list shows, by parsing a source's text or taking an image's name from its
 * path. Both ways start from ofImage, since LevelFile::infoOf fills a source's own values in over
 * its defaults.
 */
#include "world/LevelInfo.h"

#include "levelsource/LevelSource.h"
#include "levelsource/LevelSourceError.h"
#include "world/LevelFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

bool LevelInfo::peek(const std::string& file, LevelInfo& info, std::string& reason) {
    if (!LevelFile::isSource(file)) {
        // Only the file's presence is asked: decoding a large image for its name would cost more than the list.
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) {
            reason = file + ": no such level image";
            return false;
        }
        info = ofImage(file, 0.f);
        return true;
    }
    std::ifstream in(file);
    if (!in) {
        reason = file + ": cannot read the level source";
        return false;
    }
    try {
        const LevelSource source = LevelSource::parse(in);
        // Reached only once the whole source has parsed, so a mistake leaves the caller's info as
        // it was.
        info = LevelFile::infoOf(file, source);
        return true;
    } catch (const LevelSourceError& error) {
        reason = file + ":" + std::to_string(error.line()) + ": " + error.message();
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
