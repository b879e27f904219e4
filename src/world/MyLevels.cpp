#include "world/MyLevels.h"

#include "core/AtomicFile.h"
#include "core/OutsideFile.h"
#include "levelsource/LevelSourceWriter.h"
#include "world/LevelTemplate.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kSourceExtension = ".level";

// The pack's text as World reads it, empty when there is none yet; false, with `error` set, when what stands there
// cannot be read as a pack (a named pipe, a link, one too long), which is then never written over.
bool packText(const std::string& folder, std::string& text, std::string& error) {
    OutsideFile pack;
    text.clear();
    if (pack.read((fs::path(folder) / World::kPackFile).string(), World::kMaxPackBytes)) {
        text = pack.takeBytes();
        return true;
    }
    if (pack.missing()) {
        return true;
    }
    error = std::string(World::kPackFile) + ": " + pack.reason() + "; no level added";
    return false;
}

}  // namespace

std::string MyLevels::folder(const std::string& dataFolder) {
    return dataFolder.empty() ? std::string() : (fs::path(dataFolder) / kFolder).string();
}

World MyLevels::read(const std::string& dataFolder, std::ostream& warnings) {
    const std::string own = folder(dataFolder);
    std::error_code error;
    // Checked before World::read, so that a player without levels gets an empty world that still
    // carries its name and folder.
    if (own.empty() || !fs::exists(fs::path(own) / World::kPackFile, error)) {
        World none;
        none.name = kName;
        none.folder = own;
        return none;
    }
    World world = World::read(own, warnings);
    world.name = kName;
    return world;
}

bool MyLevels::full(const World& world, std::string& reason) {
    if (world.levels.size() < World::kMaxLevels) {
        return false;
    }
    reason = std::string(kName) + " holds " + std::to_string(World::kMaxLevels) + " levels at most";
    return true;
}

std::string MyLevels::addNew(const std::string& dataFolder, std::string& error) {
    const std::string own = folder(dataFolder);
    if (own.empty()) {
        error = "no data folder (HOME is not set)";
        return {};
    }
    // Counted as the select counts them, so every level made here is one the select shows.
    std::ostringstream ignoredWarnings;
    if (full(read(dataFolder, ignoredWarnings), error)) {
        return {};
    }
    std::error_code made;
    fs::create_directories(own, made);
    std::string pack;
    if (!packText(own, pack, error)) {
        return {};
    }
    // The first free number: a level deleted by hand leaves its number free, and no file is written over.
    int number = 1;
    std::string name;
    std::error_code looked;
    do {
        name = kFilePrefix + std::to_string(number++) + kSourceExtension;
    } while (fs::exists(fs::path(own) / name, looked));
    const std::string path = (fs::path(own) / name).string();

    if (!pack.empty() && pack.back() != '\n') {
        pack += '\n';
    }
    if (pack.empty()) {
        pack = "# The levels made in the game's editor, in the order the level select shows them.\n";
    }
    pack += "level = " + name + "\n";
    if (pack.size() > World::kMaxPackBytes) {
        error = "the pack would be longer than a pack can be (" + std::to_string(World::kMaxPackBytes / 1024) + " KB)";
        return {};
    }
    std::ostringstream level;
    LevelSourceWriter::write(LevelTemplate::make(), level);
    AtomicFile writer;
    if (!writer.write(path, level.str(), error)) {
        return {};
    }
    if (!writer.write((fs::path(own) / World::kPackFile).string(), pack, error)) {
        std::remove(path.c_str());
        return {};
    }
    return path;
}
