/*
 * Builds a longer level in a scratch folder that mirrors the asset tree. The constructor links the
 * shipped files through linkAllBut, leaving real folders along the path to the level image, then
 * writes the widened image there. With factor 1 it writes nothing and the root stays the
 * repository.
 */
#include "GeneratedLevel.h"

#include <SFML/Graphics/Image.hpp>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr std::size_t kBytesPerPixel = 4;
}  // namespace

GeneratedLevel::GeneratedLevel(const fs::path& repository, const fs::path& scratch, int factor)
    : root(repository), copies(factor) {
    if (factor == 1) {
        return;
    }
    root = scratch / ("level-x" + std::to_string(factor));
    // A tree left from before must go, as create_symlink fails on a name that exists.
    fs::remove_all(root);
    const fs::path assets = repository / "Assets";
    const fs::path sprites = assets / "Sprites";
    const fs::path maps = sprites / "Tile Maps";
    fs::create_directories(root / maps.lexically_relative(repository));
    linkAllBut(assets, root / "Assets", "Sprites");
    linkAllBut(sprites, root / "Assets" / "Sprites", "Tile Maps");

    sf::Image shipped;
    if (!shipped.loadFromFile((repository / kLevelPath).string())) {
        throw std::runtime_error("cannot read the shipped level image");
    }
    const sf::Vector2u size = shipped.getSize();
    const std::size_t rowBytes = size.x * kBytesPerPixel;
    std::vector<sf::Uint8> pixels(rowBytes * static_cast<std::size_t>(factor) * size.y);
    const sf::Uint8* source = shipped.getPixelsPtr();
    for (unsigned y = 0; y < size.y; ++y) {
        for (int copy = 0; copy < factor; ++copy) {
            // Row y is written factor times in a row, which lays the copies side by side. With
            // factor 2, copy 1 of row 3 lands in slot 3 * 2 + 1 = 7, the right half of row 3.
            std::memcpy(&pixels[(static_cast<std::size_t>(y) * factor + copy) * rowBytes],
                        source + static_cast<std::size_t>(y) * rowBytes, rowBytes);
        }
    }
    sf::Image tiled;
    tiled.create(size.x * factor, size.y, pixels.data());
    if (!tiled.saveToFile((root / kLevelPath).string())) {
        throw std::runtime_error("cannot write the generated level image");
    }
}

void GeneratedLevel::linkAllBut(const fs::path& from, const fs::path& to, const std::string& except) {
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        const std::string name = entry.path().filename().string();
        if (name != except) {
            // A relative target would be resolved from the link's own folder, so it is made
            // absolute.
            fs::create_symlink(fs::absolute(entry.path()), to / name);
        }
    }
}
