#include "reliability/ReliabilityFixture.h"

#include "level/GameItemsManager.h"

#include <SFML/Graphics/Image.hpp>

#include <cstdint>
#include <fstream>
#include <functional>
#include <random>
#include <vector>

using namespace testing_support;
using namespace reliability;

namespace {

constexpr const char* kFontMessage = "Error loading ZUB Font!";
constexpr const char* kMapMessage = "Error loading map file!";
constexpr int kFontLoads = 1;  // the game reads its font once, for every screen (GameFont)
constexpr std::uint32_t kNoiseSeed = 4242;
constexpr std::uint32_t kHugeSide = 16383;  // 16383 x 16383 x 4 bytes still passes the image library's own check

int count(const std::string& text, const std::string& line) {
    int found = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size())) {
        ++found;
    }
    return found;
}

std::vector<fs::path> filesEndingIn(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == extension) {
            files.push_back(entry.path());
        }
    }
    return files;
}

void removeAssets(const AssetSandbox& sandbox) {
    fs::remove_all(sandbox.assets());
}

void truncatePictures(const AssetSandbox& sandbox) {
    const auto pictures = filesEndingIn(sandbox.assets(), ".png");
    ASSERT_FALSE(pictures.empty());
    for (const fs::path& picture : pictures) {
        fs::resize_file(picture, fs::file_size(picture) / 2);
    }
}

void scrambleSounds(const AssetSandbox& sandbox) {
    const auto sounds = filesEndingIn(sandbox.assets(), ".ogg");
    ASSERT_FALSE(sounds.empty());
    std::mt19937 noise(kNoiseSeed);
    for (const fs::path& sound : sounds) {
        const auto size = fs::file_size(sound);
        std::ofstream out(sound, std::ios::binary | std::ios::trunc);
        for (std::uintmax_t i = 0; i < size; ++i) {
            out.put(static_cast<char>(noise()));
        }
    }
}

void emptyFont(const AssetSandbox& sandbox) {
    fs::resize_file(sandbox.assets() / "Font" / "zub.ttf", 0);
}

void onePixelLevel(const AssetSandbox& sandbox) {
    sf::Image image;
    image.create(1, 1, sf::Color::Black);
    ASSERT_TRUE(image.saveToFile(sandbox.levelImage().string()));
}

void putBigEndian(std::vector<unsigned char>& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<unsigned char>(value >> shift));
    }
}

void putChunk(std::vector<unsigned char>& bytes, const char* type, const std::vector<unsigned char>& data) {
    putBigEndian(bytes, static_cast<std::uint32_t>(data.size()));
    bytes.insert(bytes.end(), type, type + 4);
    bytes.insert(bytes.end(), data.begin(), data.end());
    putBigEndian(bytes, 0);  // the reader does not check the checksum
}

// A picture header that announces a level of 16383 by 16383 pixels followed by a few bytes of pixel data: the
// image library sizes its buffers by the header before it finds the data too short.
void hugeHeaderLevel(const AssetSandbox& sandbox) {
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> bytes(std::begin(signature), std::end(signature));
    std::vector<unsigned char> header;
    putBigEndian(header, kHugeSide);
    putBigEndian(header, kHugeSide);
    const unsigned char depthColourRest[] = {8, 6, 0, 0, 0};  // 8 bits, red-green-blue-alpha, no interlace
    header.insert(header.end(), std::begin(depthColourRest), std::end(depthColourRest));
    putChunk(bytes, "IHDR", header);
    putChunk(bytes, "IDAT", {0x78, 0x9c, 0x63, 0x00, 0x00});
    putChunk(bytes, "IEND", {});
    std::ofstream out(sandbox.levelImage(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct DamageCase {
    const char* name;
    std::function<void(const AssetSandbox&)> damage;
    bool fontMessage;  // each Level construction reports the font
    bool mapMessage;   // each level build reports the level image
    bool levelBuilt;   // the item store gets anything at all
};

class DamagedAssets : public testing::TestWithParam<DamageCase> {};

// Whatever is damaged, the game starts, reports what the design reports, and goes through every screen that a
// lost game visits back to the menu, with every life rebuilding the level and nothing left over afterwards.
TEST_P(DamagedAssets, GameRunsThroughEveryScreenAndReportsOnlyTheFontAndTheMap) {
    const DamageCase& damage = GetParam();
    AssetSandbox sandbox;
    damage.damage(sandbox);
    const long spritesBefore = MySprite::liveCount();

    testing::internal::CaptureStdout();
    ScreenWalk walk;
    std::size_t itemsAtStart = 0;
    {
        GameHarness harness;
        itemsAtStart = gameItems->items.size();
        walk = walkThroughScreens(harness);
        expectEveryScreenOfALostGame(walk);
    }
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(walk.levelResets, Pemble::kStartLives);
    EXPECT_EQ(count(out, kFontMessage), damage.fontMessage ? kFontLoads : 0);
    // One level build at start-up and one at every reset.
    EXPECT_EQ(count(out, kMapMessage), damage.mapMessage ? 1 + walk.levelResets : 0);
    if (damage.mapMessage) {
        EXPECT_NE(out.find("Assets/Sprites/Tile Maps/1-1.png file exists."), std::string::npos);
    }
    EXPECT_EQ(itemsAtStart > 0, damage.levelBuilt);
    EXPECT_EQ(MySprite::liveCount(), spritesBefore);
}

const DamageCase kDamageCases[] = {
    {"NoAssetsFolder", removeAssets, true, true, false},
    {"EveryPictureTruncated", truncatePictures, false, true, false},
    {"EverySoundRandomBytes", scrambleSounds, false, false, true},
    {"EmptyFontFile", emptyFont, true, false, true},
    {"OnePixelLevel", onePixelLevel, false, false, true},
    {"LevelHeaderClaimsHugeSize", hugeHeaderLevel, false, true, false},
};

INSTANTIATE_TEST_SUITE_P(Reliability, DamagedAssets, testing::ValuesIn(kDamageCases),
                         [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

}  // namespace
