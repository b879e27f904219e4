#include "sprites/TextureCache.h"

#include "core/GameMemory.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

namespace {

// The working directory of a batch on this thread, when one is alive; read once as it begins.
thread_local std::optional<std::string> batchDirectory;

struct Pictures {
    std::mutex lock;
    // By absolute path: the one key that decides which loads share a picture.
    std::map<std::string, SharedTexture> byPath;
    // The same pictures by the working directory, then the name as given: a load of a name already seen from the
    // same directory finds its picture without building a path or a key.
    std::map<std::string, std::map<std::string, SharedTexture, std::less<>>, std::less<>> byName;
    // Pictures let go of while a game in memory of its own lived: its sprites hold them without owning them.
    std::vector<SharedTexture> retired;
    SharedTexture empty;  // what a file that cannot be read gives a game in memory of its own
    std::map<const sf::Texture*, SharedTexture> repeated;  // by the picture they repeat
    std::map<std::string, SharedTexture> madeByName;       // pictures the games made, by what they show
};

Pictures& pictures() {
    static Pictures kept;
    return kept;
}

std::string currentDirectory() {
    std::error_code error;
    std::string directory = std::filesystem::current_path(error).string();
    return error ? std::string() : directory;
}

// The absolute path of `fileName` read from `directory`, as std::filesystem::absolute gives it from there; the
// name itself when the directory could not be read.
std::string keyFor(const std::string& directory, const std::string& fileName) {
    const std::filesystem::path name(fileName);
    if (name.is_absolute() || directory.empty()) {
        return fileName;
    }
    return (std::filesystem::path(directory) / name).string();
}

// A game in memory of its own is copied and put back bitwise, which would upset a count of owners: it gets the
// picture without a share in it, and the cache keeps the picture for as long as any such game lives.
SharedTexture handedOut(const SharedTexture& texture, bool toGame) {
    return toGame ? SharedTexture(SharedTexture(), texture.get()) : texture;
}

}  // namespace

SharedTexture TextureCache::load(const std::string& fileName) {
    const bool toGame = GameMemory::current() != nullptr;
    GameMemory::Outside outside;  // the pictures are the process's, shared by every game
    Pictures& kept = pictures();
    std::string unbatched;
    if (!batchDirectory) {
        unbatched = currentDirectory();
    }
    const std::string& directory = batchDirectory ? *batchDirectory : unbatched;
    {
        const std::lock_guard<std::mutex> hold(kept.lock);
        const auto folder = kept.byName.find(directory);
        if (folder != kept.byName.end()) {
            const auto found = folder->second.find(fileName);
            if (found != folder->second.end()) {
                return handedOut(found->second, toGame);
            }
        }
    }
    const std::string key = keyFor(directory, fileName);
    {
        const std::lock_guard<std::mutex> hold(kept.lock);
        const auto found = kept.byPath.find(key);
        if (found != kept.byPath.end()) {
            kept.byName[directory].emplace(fileName, found->second);
            return handedOut(found->second, toGame);
        }
    }
    // Decoded without the lock: another game's thread goes on loading what it has meanwhile.
    auto texture = std::make_shared<sf::Texture>();
    if (!texture->loadFromFile(fileName)) {
        if (!toGame) {
            return texture;
        }
        const std::lock_guard<std::mutex> hold(kept.lock);
        if (kept.empty == nullptr) {
            kept.empty = std::make_shared<sf::Texture>();
        }
        return handedOut(kept.empty, true);
    }
    const std::lock_guard<std::mutex> hold(kept.lock);
    // Another thread may have decoded the same picture meanwhile: everyone shares the one kept first.
    const SharedTexture& shared = kept.byPath.emplace(key, std::move(texture)).first->second;
    kept.byName[directory].emplace(fileName, shared);
    return handedOut(shared, toGame);
}

SharedTexture TextureCache::loadRepeated(const std::string& fileName) {
    const bool toGame = GameMemory::current() != nullptr;
    GameMemory::Outside outside;
    const SharedTexture picture = load(fileName);
    Pictures& kept = pictures();
    const std::lock_guard<std::mutex> hold(kept.lock);
    SharedTexture& copy = kept.repeated[picture.get()];
    if (copy == nullptr) {
        auto made = std::make_shared<sf::Texture>(*picture);
        made->setRepeated(true);
        copy = std::move(made);
    }
    return handedOut(copy, toGame);
}

SharedTexture TextureCache::keep(const std::string& name, SharedTexture made) {
    const bool toGame = GameMemory::current() != nullptr;
    GameMemory::Outside outside;
    Pictures& kept = pictures();
    const std::lock_guard<std::mutex> hold(kept.lock);
    SharedTexture& known = kept.madeByName.emplace(name, std::move(made)).first->second;
    return handedOut(known, toGame);
}

SharedTexture TextureCache::made(const std::string& name) {
    const bool toGame = GameMemory::current() != nullptr;
    GameMemory::Outside outside;
    Pictures& kept = pictures();
    const std::lock_guard<std::mutex> hold(kept.lock);
    const auto found = kept.madeByName.find(name);
    return found == kept.madeByName.end() ? SharedTexture() : handedOut(found->second, toGame);
}

void TextureCache::clear() {
    GameMemory::Outside outside;
    Pictures& kept = pictures();
    const std::lock_guard<std::mutex> hold(kept.lock);
    if (GameMemory::gamesAlive() > 0) {
        for (auto& entry : kept.byPath) {
            kept.retired.push_back(entry.second);
        }
    } else {
        kept.retired.clear();
    }
    if (GameMemory::gamesAlive() > 0) {
        for (auto& entry : kept.repeated) {
            kept.retired.push_back(entry.second);
        }
        for (auto& entry : kept.madeByName) {
            kept.retired.push_back(entry.second);
        }
    }
    kept.byName.clear();
    kept.byPath.clear();
    kept.repeated.clear();
    kept.madeByName.clear();
}

TextureCache::Batch::Batch() : outermost(!batchDirectory) {
    if (outermost) {
        GameMemory::Outside outside;  // the thread's, not the game's
        batchDirectory = currentDirectory();
    }
}

TextureCache::Batch::~Batch() {
    if (outermost) {
        batchDirectory.reset();
    }
}
