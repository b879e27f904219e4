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
constexpr const char* kImageExtension = ".png";
constexpr const char* kSourceExtension = ".level";

bool endsWith(const std::string& text, const std::string& end) {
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
    if (!World::acceptedFileName(file, reason)) {
        entry.problem = reason;
        return entry;
    }
    entry.file = (fs::path(folder) / file).string();
    entry.name = fs::path(file).stem().string();
    // Only looked at here: a level is read when it is shown or played. What the name is decides now whether it
    // can ever be played, so a link, a FIFO or a device never reaches a reader.
    OutsideFile level;
    if (!level.look(entry.file, LevelFile::maxBytes(file), OutsideFile::Links::Refuse)) {
        entry.problem = level.reason() + ": " + TextReader::quoted(file);
    }
    return entry;
}

// Says one line about a level that cannot be played, naming the pack and the line.
void warn(std::ostream& warnings, const std::string& pack, int line, const std::string& what) {
    warnings << "World " << TextReader::quoted(pack) << " line " << line << ": " << what << std::endl;
}

}  // namespace

bool World::acceptedFileName(const std::string& file, std::string& reason) {
    if (file.empty()) {
        reason = "names no level file";
        return false;
    }
    if (file.find('/') != std::string::npos || file == "." || file == "..") {
        reason = "a level file must lie in the pack's own folder: " + TextReader::quoted(file);
        return false;
    }
    if (!endsWith(file, kImageExtension) && !endsWith(file, kSourceExtension)) {
        reason = "a level is a .png image or a .level source: " + TextReader::quoted(file);
        return false;
    }
    return true;
}

World World::read(const std::string& folder, std::ostream& warnings) {
    World world;
    world.folder = folder;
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
        if (world.levels.size() == kMaxLevels) {
            warn(warnings, pack, number, "more than " + std::to_string(kMaxLevels) + " levels; the rest left out");
            break;
        }
        Entry entry;
        if (kind == TextReader::LineKind::Pair && key == kLevelKey) {
            entry = levelEntry(folder, value);
        } else {
            entry.name = "line " + std::to_string(number);
            entry.problem = "not a line a pack can hold: " + TextReader::quoted(TextReader::trim(line));
        }
        if (!entry.playable()) {
            warn(warnings, pack, number, entry.problem);
        }
        world.levels.push_back(std::move(entry));
    }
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
    for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        std::error_code statusError;
        if (it->is_directory(statusError) && fs::exists(it->path() / kPackFile, statusError)) {
            folders.push_back(it->path());
        }
    }
    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders) {
        worlds.push_back(read(folder.string(), warnings));
    }
    return worlds;
}

std::size_t World::next(std::size_t index) const {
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
        if (!levels[i].file.empty() && (levels[i].file == file || fs::equivalent(levels[i].file, file, error))) {
            return i;
        }
    }
    return levels.size();
}
