/*
 * Reads a PNG's claimed size straight from fixed byte offsets. The file check loads the first
 * bytes and passes them to the byte check, which extracts the size and leaves the verdict to
 * LevelSource.
 */
#include "levelsource/LevelImageHeader.h"

#include "levelsource/LevelSource.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace {

const std::string kPngSignature("\x89PNG\r\n\x1a\n", 8);
const std::string kHeaderChunk = "IHDR";
constexpr std::size_t kChunkNameAt = 12;
constexpr std::size_t kWidthAt = 16;  // then the height: two big-endian 32-bit numbers

// Needs four bytes from `at` on: 00 00 02 58 gives 2 * 256 + 88 = 600.
std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        // Without the cast, a byte above 0x7F could be sign-extended and overwrite the higher
        // bits.
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    }
    return value;
}

}  // namespace

std::optional<sf::Vector2u> LevelImageHeader::pngSize(const std::string& bytes) {
    // The length test guards bigEndian's unchecked reads, which reach byte 23.
    if (bytes.size() < kLength || bytes.compare(0, kPngSignature.size(), kPngSignature) != 0 ||
        bytes.compare(kChunkNameAt, kHeaderChunk.size(), kHeaderChunk) != 0) {
        return std::nullopt;
    }
    return sf::Vector2u(bigEndian(bytes, kWidthAt), bigEndian(bytes, kWidthAt + 4));
}

bool LevelImageHeader::fitsBounds(const std::string& bytes, std::string& size) {
    const std::optional<sf::Vector2u> claimed = pngSize(bytes);
    if (!claimed) {
        return true;
    }
    // Set for a PNG that fits, too; otherwise left untouched.
    size = std::to_string(claimed->x) + " x " + std::to_string(claimed->y);
    return LevelSource::fitsBounds(claimed->x, claimed->y);
}

bool LevelImageHeader::fileFitsBounds(const std::string& path, std::string& size) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(kLength, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(kLength));
    // Drops the unread padding, so a short or unopened file fails pngSize's length test.
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return fitsBounds(bytes, size);
}
