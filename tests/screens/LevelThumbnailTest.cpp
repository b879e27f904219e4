// The level select's picture of a level from a stranger's pack: a source or an image past the bounds of a level is
// the placeholder, drawn at once, never a picture of billions of pixels.

#include "screens/LevelThumbnail.h"

#include "level/LevelFixture.h"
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

}  // namespace
