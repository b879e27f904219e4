/*
 * Hands out shared textures from one map keyed by absolute path, filling it on request.
 */
#include "sprites/TextureCache.h"

#include <filesystem>
#include <system_error>

namespace {

std::string keyFor(const std::string& fileName) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(fileName, error);
    // When no absolute path can be worked out, the name as given is the key.
    return error ? fileName : absolute.string();
}

}  // namespace

SharedTexture TextureCache::load(const std::string& fileName) {
    auto& cache = entries();
    const std::string key = keyFor(fileName);
    auto found = cache.find(key);
    if (found != cache.end()) {
        return found->second;
    }
    auto texture = std::make_shared<sf::Texture>();
    if (!texture->loadFromFile(fileName)) {
        // The caller still gets a non-null pointer, which `setTexture` can take.
        return texture;
    }
    cache.emplace(key, texture);
    return texture;
}

void TextureCache::clear() {
    entries().clear();
}

std::map<std::string, SharedTexture>& TextureCache::entries() {
    // Built on first use, so the map exists before any caller touches it.
    static std::map<std::string, SharedTexture> cache;
    return cache;
}
