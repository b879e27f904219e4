#pragma once

#include <SFML/Graphics/Texture.hpp>

#include <map>
#include <memory>
#include <string>

using SharedTexture = std::shared_ptr<const sf::Texture>;

// Decodes each picture file once while something still shows it. A level holds hundreds of blocks that show the
// same few pictures; they share one texture instead of each reading the file again. A file that cannot be read is
// not remembered: every request tries again and gets an empty texture, as an unshared load would.
class TextureCache {
public:
    static SharedTexture load(const std::string& fileName);

private:
    static std::map<std::string, std::weak_ptr<const sf::Texture>>& entries();
};
