#include "sprites/TextureCache.h"

SharedTexture TextureCache::load(const std::string& fileName) {
    auto& cache = entries();
    auto found = cache.find(fileName);
    if (found != cache.end()) {
        if (SharedTexture texture = found->second.lock()) {
            return texture;
        }
    }
    auto texture = std::make_shared<sf::Texture>();
    if (!texture->loadFromFile(fileName)) {
        return texture;
    }
    cache[fileName] = texture;
    return texture;
}

std::map<std::string, std::weak_ptr<const sf::Texture>>& TextureCache::entries() {
    static std::map<std::string, std::weak_ptr<const sf::Texture>> cache;
    return cache;
}
