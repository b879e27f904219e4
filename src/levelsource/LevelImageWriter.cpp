#include "levelsource/LevelImageWriter.h"

#include "core/AtomicFile.h"
#include "core/PngEncoder.h"
#include "levelsource/MarkerCatalog.h"

sf::Image LevelImageWriter::render(const LevelSource& level) {
    sf::Image image;
    // A source read from text never goes past the bounds; a level put together from parts is checked here, before
    // the image library is asked for width times height pixels.
    if (!LevelSource::fitsBounds(level.width(), level.height())) {
        return image;
    }
    image.create(static_cast<unsigned>(level.width()), static_cast<unsigned>(level.height()), sf::Color::Transparent);
    for (const auto& marker : level.markers()) {
        // The image library writes wherever it is told: a marker off the image would land outside its pixels.
        if (marker.x >= 0 && marker.y >= 0 && marker.x < level.width() && marker.y < level.height()) {
            image.setPixel(static_cast<unsigned>(marker.x), static_cast<unsigned>(marker.y),
                           MarkerCatalog::entry(marker.kind).colour);
        }
    }
    return image;
}

bool LevelImageWriter::save(const LevelSource& level, const std::string& path, std::string& error) {
    AtomicFile file;
    return PngEncoder::write(render(level), path, file, error);
}
