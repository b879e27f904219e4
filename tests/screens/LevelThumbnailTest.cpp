// The level select's picture of a level from a stranger's pack: a source or an image past the bounds of a level is
// the placeholder, drawn at once, never a picture of billions of pixels.

#include "screens/LevelThumbnail.h"

#include "level/LevelFixture.h"
#include "levelsource/LevelImageWriter.h"
#include "levelsource/LevelSource.h"
#include "support/TemporaryFolder.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

TEST(LevelThumbnail, ALevelPastTheBoundsIsThePlaceholderAtOnce) {
    level_fixture::keepGraphicsContext();
    testing_support::TemporaryFolder folder;
    // One pixel wider than a level may be: small as a file, and the image library would decode it.
    sf::Image wide;
    wide.create(65537, 1, sf::Color::Transparent);
    const std::string widePath = (folder.path / "wide.png").string();
    ASSERT_TRUE(wide.saveToFile(widePath));
    struct Case {
        const char* what;
        std::string path;
    };
    const std::vector<Case> cases = {
        {"a source whose size wraps", write(folder.path / "wrap.level", "size 65537 65536\n")},
        {"a source of 3.6 GB", write(folder.path / "huge.level", "size 30000 30000\n")},
        {"a form feed line", write(folder.path / "ff.level", "size 800 768\n\f\n")},
        {"a line of a megabyte", write(folder.path / "line.level", "size 800 768\n#" + std::string(1 << 20, 'x'))},
        {"an image one pixel wider than a level", widePath},
    };
    for (const Case& c : cases) {
        const auto started = std::chrono::steady_clock::now();
        LevelThumbnail picture;
        EXPECT_FALSE(picture.make(c.path)) << c.what;
        EXPECT_TRUE(picture.made && !picture.readable) << c.what;
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 2.0) << c.what;
    }

    LevelThumbnail sound;
    EXPECT_TRUE(sound.make(write(folder.path / "sound.level", "size 65536 256\ngrid 0\n3|#\nend\n")));
    EXPECT_TRUE(sound.readable);
}

// A source and the image built from it are one level, and their pictures one picture: the source's markers are
// taken from it unpainted, the image's scanned, and the level check finds the same in both. (An image is played by
// day: the sources here are.)
TEST(LevelThumbnail, ASourceAndItsImageMakeTheSamePicture) {
    level_fixture::keepGraphicsContext();
    testing_support::TemporaryFolder folder;
    const std::vector<std::string> sources = {"tools/level/1-1.level", "Assets/Sprites/Tile Maps/1-2.level",
                                              "Assets/Sprites/Tile Maps/1-6.level"};
    for (const std::string& source : sources) {
        SCOPED_TRACE(source);
        std::ifstream in(source, std::ios::binary);
        const std::string image = (folder.path / "level.png").string();
        std::string error;
        ASSERT_TRUE(LevelImageWriter::save(LevelSource::parse(in), image, error)) << error;
        LevelThumbnail fromSource;
        LevelThumbnail fromImage;
        ASSERT_TRUE(fromSource.make(source));
        ASSERT_TRUE(fromImage.make(image));
        EXPECT_EQ(fromSource.firstError, fromImage.firstError);
        const sf::Image one = fromSource.texture->copyToImage();
        const sf::Image other = fromImage.texture->copyToImage();
        ASSERT_EQ(one.getSize(), sf::Vector2u(LevelThumbnail::kWidth, LevelThumbnail::kHeight));
        ASSERT_EQ(one.getSize(), other.getSize());
        int differing = 0;
        for (unsigned y = 0; y < one.getSize().y; ++y) {
            for (unsigned x = 0; x < one.getSize().x; ++x) {
                differing += one.getPixel(x, y) != other.getPixel(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
