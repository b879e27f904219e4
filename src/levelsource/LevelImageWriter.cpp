#include "levelsource/LevelImageWriter.h"

#include "core/AtomicFile.h"
#include "core/PngEncoder.h"
#include "levelsource/MarkerCatalog.h"

sf::Image LevelImageWriter::render(const LevelSource& level) {
    sf::Image image;
    image.create(static_cast<unsigned>(level.width()), static_cast<unsigned>(level.height()), sf::Color::Transparent);
    for (const auto& marker : level.markers()) {
        image.setPixel(static_cast<unsigned>(marker.x), static_cast<unsigned>(marker.y),
                       MarkerCatalog::entry(marker.kind).colour);
    }
    return image;
}

bool LevelImageWriter::save(const LevelSource& level, const std::string& path, std::string& error) {
    AtomicFile file;
    return PngEncoder::write(render(level), path, file, error);
}
