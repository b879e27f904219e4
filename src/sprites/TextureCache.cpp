#include "sprites/TextureCache.h"

#include "core/GameMemory.h"

#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace {

std::string keyFor(const std::string& fileName) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(fileName, error);
    return error ? fileName : absolute.string();
}

struct Kept {
    std::mutex lock;
    std::map<std::string, SharedTexture> entries;
    // Pictures let go of while a game in memory of its own lived: its sprites hold them without owning them.
    std::vector<SharedTexture> retired;
    SharedTexture empty;  // what a file that cannot be read gives a game in memory of its own
};

Kept& kept() {
    static Kept* cache = new Kept();  // never destroyed: sprites may outlive the program's static objects
    return *cache;
}

}  // namespace

SharedTexture TextureCache::load(const std::string& fileName) {
    const bool inGame = GameMemory::current() != nullptr;
    GameMemory::Outside outside;
    Kept& cache = kept();
    const std::string key = keyFor(fileName);
    std::lock_guard<std::mutex> held(cache.lock);
    auto found = cache.entries.find(key);
    // A game in memory of its own is copied and put back bitwise, which would upset a count of owners: it gets the
    // picture without a share in it, and the cache keeps the picture for as long as any such game lives.
    if (found != cache.entries.end()) {
        return inGame ? SharedTexture(SharedTexture(), found->second.get()) : found->second;
    }
    auto texture = std::make_shared<sf::Texture>();
    if (!texture->loadFromFile(fileName)) {
        if (!inGame) {
            return texture;
        }
        if (cache.empty == nullptr) {
            cache.empty = std::make_shared<sf::Texture>();
        }
        return SharedTexture(SharedTexture(), cache.empty.get());
    }
    cache.entries.emplace(key, texture);
    return inGame ? SharedTexture(SharedTexture(), texture.get()) : SharedTexture(texture);
}

void TextureCache::clear() {
    GameMemory::Outside outside;
    Kept& cache = kept();
    std::lock_guard<std::mutex> held(cache.lock);
    if (GameMemory::gamesAlive() > 0) {
        for (auto& entry : cache.entries) {
            cache.retired.push_back(std::move(entry.second));
        }
    } else {
        cache.retired.clear();
    }
    cache.entries.clear();
}
