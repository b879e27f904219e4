// The pictures and the font as the game reads them: every texture rectangle the game cuts lies inside its sheet
// and shows something, whole pictures keep the proportions of the shape they are stretched over, the few pictures
// whose layout the game relies on put things where it expects them, and the font has every letter the game writes.

#include "core/PoleLayout.h"
#include "core/ViewGeometry.h"
#include "enemies/EnemyFrames.h"
#include "enemies/EnemyManager.h"
#include "items/BlockKinds.h"
#include "items/Coin.h"
#include "items/ItemFrames.h"
#include "level/SizeVariants.h"
#include "player/PembleFrames.h"
#include "powerups/Moveables.h"
#include "screens/LevelSelect.h"
#include "screens/MainGame.h"
#include "screens/MenuButton.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const std::string kRoot = PELLIMOR_SOURCE_DIR;
const std::string kSprites = kRoot + "/Assets/Sprites/";
const std::string kItems = kSprites + "Game Items/";
constexpr unsigned kGameCharacterSize = 30;  // every text of the game is drawn at this size
constexpr double kAspectTolerance = 0.08;    // how far a picture may be squashed when stretched over its shape

sf::Image load(const std::string& path) {
    sf::Image image;
    EXPECT_TRUE(image.loadFromFile(path)) << path;
    return image;
}

// Opaque pixels inside `area` of `image`.
int opaquePixels(const sf::Image& image, const sf::IntRect& area) {
    int count = 0;
    for (int y = area.top; y < area.top + area.height; ++y)
        for (int x = area.left; x < area.left + area.width; ++x)
            if (image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)).a != 0)
                ++count;
    return count;
}

bool inside(const sf::Image& image, const sf::IntRect& area) {
    return area.left >= 0 && area.top >= 0 && area.width > 0 && area.height > 0 &&
           area.left + area.width <= static_cast<int>(image.getSize().x) &&
           area.top + area.height <= static_cast<int>(image.getSize().y);
}

struct Frame {
    std::string file;
    sf::IntRect rect;
};

const std::string kHeroSheet = kRoot + "/" + MainGame::kHeroSheetFile;

// Every rectangle the game cuts from a sheet or strip, read from the game's frame tables.
std::vector<Frame> gameFrames() {
    std::vector<Frame> frames;
    for (const int left : PembleFrames::kColumns) {
        frames.push_back({kHeroSheet, toIntRect(PembleFrames::big(left))});
        frames.push_back({kHeroSheet, toIntRect(PembleFrames::small(left))});
    }
    const std::string enemies = kRoot + "/" + EnemyManager::kTextureFile;
    for (const FrameRect& frame : EnemyFrames::kGlumpetWalk)
        frames.push_back({enemies, toIntRect(frame)});
    frames.push_back({enemies, toIntRect(EnemyFrames::kGlumpetSquashed)});
    for (const FrameRect& frame : EnemyFrames::kTorvikWalk)
        frames.push_back({enemies, toIntRect(frame)});
    frames.push_back({enemies, toIntRect(EnemyFrames::kTorvikShell)});
    for (const FrameRect& frame : ItemFrames::kQuestion)
        frames.push_back({kItems + "Block/Question.png", toIntRect(frame)});
    frames.push_back({kItems + "Block/Hit.png", toIntRect(ItemFrames::kUsed)});
    for (int i = 0; i < ItemFrames::kReleaseFrames; ++i) {
        frames.push_back({kItems + "Block/MushroomRelease.png", toIntRect(ItemFrames::releaseFrame(i))});
        frames.push_back({kItems + "Block/OneUpRelease.png", toIntRect(ItemFrames::releaseFrame(i))});
    }
    for (const FrameRect& frame : ItemFrames::kCoin)
        frames.push_back({kRoot + "/" + Coin::kTextureFile, toIntRect(frame)});
    return frames;
}

TEST(ArtFrames, EveryFrameTheGameCutsLiesInsideItsSheetAndShowsSomething) {
    for (const auto& frame : gameFrames()) {
        const sf::Image image = load(frame.file);
        SCOPED_TRACE(frame.file + " at " + std::to_string(frame.rect.left) + "," + std::to_string(frame.rect.top));
        ASSERT_TRUE(inside(image, frame.rect));
        EXPECT_GT(opaquePixels(image, frame.rect), 0);
    }
}

TEST(ArtFrames, HeroSheetIsTransparentOutsideItsFrames) {
    // A pixel outside a frame is a stroke that strayed from its neighbour: harmless now, a visible seam as soon
    // as a rectangle moves by one pixel.
    const sf::Image sheet = load(kHeroSheet);
    std::vector<sf::IntRect> frames;
    for (const auto& frame : gameFrames())
        if (frame.file == kHeroSheet)
            frames.push_back(frame.rect);
    for (unsigned y = 0; y < sheet.getSize().y; ++y) {
        for (unsigned x = 0; x < sheet.getSize().x; ++x) {
            bool inFrame = false;
            for (const auto& rect : frames)
                inFrame = inFrame || rect.contains(static_cast<int>(x), static_cast<int>(y));
            if (!inFrame) {
                ASSERT_EQ(sheet.getPixel(x, y).a, 0) << "stray pixel at " << x << "," << y;
            }
        }
    }
}

TEST(ArtFrames, ReleaseStripsRaiseTheItemOutOfTheBlock) {
    // The block stays in the lower half of every frame; the item starts hidden inside it and ends on top of it.
    for (const std::string name : {"MushroomRelease.png", "OneUpRelease.png"}) {
        SCOPED_TRACE(name);
        const sf::Image strip = load(kItems + "Block/" + name);
        constexpr int kLast = ItemFrames::kReleaseFrames - 1;
        constexpr int kSide = ItemFrames::kReleaseFrameWidth;  // the block is the frame's lower square
        EXPECT_EQ(opaquePixels(strip, {0, 0, kSide, kSide}), 0);
        EXPECT_GT(opaquePixels(strip, {kSide * kLast, 0, kSide, kSide}), 0);
        for (int i = 0; i <= kLast; ++i)
            EXPECT_EQ(opaquePixels(strip, {kSide * i, kSide, kSide, kSide}), kSide * kSide) << "frame " << i;
    }
}

TEST(ArtPictures, InvisibleBlockIsFullyTransparent) {
    const sf::Image image = load(kItems + "Block/Invisible.png");
    ASSERT_EQ(image.getSize(), sf::Vector2u(16, 16));
    EXPECT_EQ(opaquePixels(image, {0, 0, 16, 16}), 0);
}

struct Shown {
    std::string file;
    double width;  // size of the shape the whole picture is stretched over, in screen pixels
    double height;
};

TEST(ArtPictures, WholePicturesKeepTheProportionsOfTheirShapes) {
    constexpr double kBlock = BlockKinds::kSize;
    constexpr double kScreenWidth = ViewGeometry::kViewWidth;
    constexpr double kScreenHeight = ViewGeometry::kViewHeight;
    const ShapeSize flag = PoleLayout::kFlagSize;
    const ShapeSize pole = PoleLayout::kPoleSize;
    std::vector<Shown> pictures = {
        {kItems + "Block/Floor.png", kBlock, kBlock},
        {kItems + "Block/Stair.png", kBlock, kBlock},
        {kItems + "Block/Destructable.png", kBlock, kBlock},
        {kItems + "Block/Hit.png", kBlock, kBlock},
        {kItems + "Flag/flag.png", flag.width, flag.height},
        {kItems + "Flag/pole.png", pole.width, pole.height},
        {kSprites + "Moveables/mushroom.png", Moveables::kSize, Moveables::kSize},
        {kSprites + "Moveables/oneUp.png", Moveables::kSize, Moveables::kSize},
        {kRoot + "/" + MenuButton::kStartFile, MenuButton::kMenuStart.width, MenuButton::kMenuStart.height},
        {kRoot + "/" + MenuButton::kHowToPlayFile, MenuButton::kMenuHowToPlay.width, MenuButton::kMenuHowToPlay.height},
        {kRoot + "/" + MenuButton::kOptionsFile, MenuButton::kMenuOptions.width, MenuButton::kMenuOptions.height},
        {kRoot + "/" + MenuButton::kLevelsFile, MenuButton::kMenuLevels.width, MenuButton::kMenuLevels.height},
        {kSprites + "Levels/Main Menu/background.png", kScreenWidth, kScreenHeight},
        {kSprites + "Levels/How To Play/background.png", kScreenWidth, kScreenHeight},
        {kSprites + "Levels/Options/background.png", kScreenWidth, kScreenHeight},
        {kRoot + "/" + LevelSelect::kBackgroundFile, kScreenWidth, kScreenHeight},
        {kSprites + "Levels/Lives/background.png", kScreenWidth, kScreenHeight},
        {kSprites + "Levels/Game Over/background.png", kScreenWidth, kScreenHeight},
        {kSprites + "Levels/Time Up/background.png", kScreenWidth, kScreenHeight},
        {kSprites + "Levels/You Win/background.png", kScreenWidth, kScreenHeight},
    };
    // Every size variant of the scenery and the pipes.
    for (const auto* variants :
         {SizeVariants::kPipe, SizeVariants::kBush, SizeVariants::kCloud, SizeVariants::kHill, SizeVariants::kCastle}) {
        for (int size = 0; size < SizeVariant::kCount; ++size) {
            if (variants[size].fileName != nullptr)
                pictures.push_back(
                    {kRoot + "/" + variants[size].fileName, variants[size].size.width, variants[size].size.height});
        }
    }
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.file);
        const sf::Image image = load(picture.file);
        const sf::Vector2u size = image.getSize();
        ASSERT_GT(size.x * size.y, 0u);
        const double scaleX = picture.width / size.x;
        const double scaleY = picture.height / size.y;
        EXPECT_NEAR(scaleX / scaleY, 1.0, kAspectTolerance);
        EXPECT_GT(opaquePixels(image, {0, 0, static_cast<int>(size.x), static_cast<int>(size.y)}), 0);
    }
}

TEST(ArtPictures, SkyChangesOnlyFromRowToRow) {
    // The sky is stretched about 700 times sideways: any change along a row would show as a wide smear.
    const sf::Image sky = load(kSprites + "skyBackground.png");
    ASSERT_GT(sky.getSize().y, 1u);
    for (unsigned y = 0; y < sky.getSize().y; ++y)
        for (unsigned x = 1; x < sky.getSize().x; ++x)
            ASSERT_EQ(sky.getPixel(x, y), sky.getPixel(0, y)) << "row " << y;
    EXPECT_NE(sky.getPixel(0, 0), sky.getPixel(0, sky.getSize().y - 1));
}

// Lit columns of a screen picture inside a band of screen rows, in screen pixels.
std::vector<int> litScreenColumns(const sf::Image& image, int screenTop, int screenBottom) {
    constexpr double kScreenWidth = ViewGeometry::kViewWidth;
    constexpr double kScreenHeight = ViewGeometry::kViewHeight;
    const double toScreenX = kScreenWidth / image.getSize().x;
    const double toScreenY = kScreenHeight / image.getSize().y;
    std::vector<int> columns;
    for (unsigned x = 0; x < image.getSize().x; ++x) {
        for (unsigned y = 0; y < image.getSize().y; ++y) {
            const double screenY = (y + 0.5) * toScreenY;
            const sf::Color c = image.getPixel(x, y);
            if (screenY >= screenTop && screenY <= screenBottom && (c.r > 0 || c.g > 0 || c.b > 0)) {
                columns.push_back(static_cast<int>((x + 1) * toScreenX));
                break;
            }
        }
    }
    return columns;
}

TEST(ArtPictures, LivesScreenEndsItsXJustBeforeTheCountTheGameWrites) {
    // The game writes the count at (590, 390) in 30-pixel letters, so it reads "Pemble x 3" only if the picture's
    // "x" ends a little left of 590 and nothing is painted where the digit goes.
    const sf::Image lives = load(kSprites + "Levels/Lives/background.png");
    const std::vector<int> lit = litScreenColumns(lives, 390, 430);
    ASSERT_FALSE(lit.empty());
    EXPECT_GE(lit.back(), 560);
    EXPECT_LE(lit.back(), 585);
}

TEST(ArtFont, HasAGlyphForEveryLetterTheGameWrites) {
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile(kRoot + "/Assets/Font/zub.ttf"));
    const std::string written =
        "PEMBLE 000300 x03 WORLD 1-1 TIME 180 GAME PAUSED 0123456789 "
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz -!.,:'?/";
    for (const char c : written) {
        const sf::Glyph& glyph = font.getGlyph(static_cast<sf::Uint32>(c), kGameCharacterSize, false);
        EXPECT_GT(glyph.advance, 0.f) << "'" << c << "'";
        if (c != ' ') {
            EXPECT_GT(glyph.bounds.width * glyph.bounds.height, 0.f) << "no glyph for '" << c << "'";
        }
    }
    // A letter the font lacks draws nothing, which is what the check above relies on.
    constexpr sf::Uint32 kPrivateUse = 0xE000;
    const sf::Glyph& missing = font.getGlyph(kPrivateUse, kGameCharacterSize, false);
    EXPECT_EQ(missing.bounds.width * missing.bounds.height, 0.f);
}

TEST(ArtFont, IsMonospacedWithASmallXForTheCoinCounter) {
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile(kRoot + "/Assets/Font/zub.ttf"));
    const float advance = font.getGlyph('0', kGameCharacterSize, false).advance;
    for (const char c : std::string("PEMBLEx039 -!"))
        EXPECT_EQ(font.getGlyph(static_cast<sf::Uint32>(c), kGameCharacterSize, false).advance, advance) << c;
    // "x03" must not read "X03": the small x is shorter than the capital and sits on the same baseline.
    const sf::FloatRect small = font.getGlyph('x', kGameCharacterSize, false).bounds;
    const sf::FloatRect capital = font.getGlyph('X', kGameCharacterSize, false).bounds;
    EXPECT_LT(small.height, capital.height);
    EXPECT_FLOAT_EQ(small.top + small.height, capital.top + capital.height);
}

}  // namespace
