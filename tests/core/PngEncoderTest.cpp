// The pictures the game saves, encoded in memory: every pixel comes back as it went in, and a failed write leaves the
// old picture whole.

#include "core/PngEncoder.h"

#include "core/AtomicFile.h"
#include "support/FileText.h"
#include "support/TemporaryFolder.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool samePixels(const sf::Image& a, const sf::Image& b) {
    const sf::Vector2u size = a.getSize();
    return size == b.getSize() &&
           std::equal(a.getPixelsPtr(), a.getPixelsPtr() + std::size_t(size.x) * size.y * 4, b.getPixelsPtr());
}

// Every byte value in every channel somewhere, alpha included, on a width that is no multiple of anything handy.
sf::Image everyValue() {
    sf::Image image;
    image.create(37, 29, sf::Color::Transparent);
    for (unsigned y = 0; y < 29; ++y) {
        for (unsigned x = 0; x < 37; ++x) {
            const unsigned n = y * 37 + x;
            image.setPixel(x, y, sf::Color(n % 256, (n * 7) % 256, (n * 13) % 256, (n * 31) % 256));
        }
    }
    return image;
}

TEST(PngEncoder, EveryPixelDecodesBackExactly) {
    sf::Image single;
    single.create(1, 1, sf::Color(10, 20, 30, 0));  // a colour under no alpha is kept too
    sf::Image tall;
    tall.create(1, 300, sf::Color(255, 255, 255, 128));
    for (const sf::Image& image : {single, tall, everyValue()}) {
        std::string bytes;
        std::string error;
        ASSERT_TRUE(PngEncoder::encode(image, bytes, error)) << error;
        EXPECT_EQ(bytes.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
        sf::Image decoded;
        ASSERT_TRUE(decoded.loadFromMemory(bytes.data(), bytes.size()));
        EXPECT_TRUE(samePixels(decoded, image)) << image.getSize().x << "x" << image.getSize().y;
    }
}

TEST(PngEncoder, AnEmptyPictureIsAnErrorNotAFile) {
    testing_support::TemporaryFolder folder;
    std::string bytes;
    std::string error;
    EXPECT_FALSE(PngEncoder::encode(sf::Image(), bytes, error));
    EXPECT_FALSE(error.empty());
    AtomicFile file;
    EXPECT_FALSE(PngEncoder::write(sf::Image(), (folder.path / "empty.png").string(), file, error));
    EXPECT_FALSE(fs::exists(folder.path / "empty.png"));
}

// A disk with no room left: write(2) fails at once.
class FullDisk : public AtomicFile {
protected:
    long writeSome(int, const char*, std::size_t) override {
        errno = ENOSPC;
        return -1;
    }
};

TEST(PngEncoder, AFullDiskIsReportedAndTheOldPictureStays) {
    testing_support::TemporaryFolder folder;
    const fs::path path = folder.path / "shot.png";
    std::ofstream(path, std::ios::binary) << "the old picture";
    FullDisk disk;
    std::string error;
    EXPECT_FALSE(PngEncoder::write(everyValue(), path.string(), disk, error));
    EXPECT_NE(error.find("No space left"), std::string::npos) << error;
    EXPECT_EQ(testing_support::readFile(path), "the old picture");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1);
}

}  // namespace
