/*
 * Renders level images with LevelPreview::render and checks the returned picture by its size and
 * by single pixels. Generated levels hold just the markers a test needs, and an empty level drawn
 * with the same options serves as the baseline. A sprite counts as drawn when its pixel has a
 * colour from the expected picture file and differs from the bare sky. The last test covers the
 * calls that must return false with an error text.
 */
#include "LevelPreview.h"

#include "level/LevelFixture.h"
#include "screens/MainGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

using level_fixture::LevelImage;

namespace {

const unsigned kWidth = unsigned(MainGame::kSkyWidth);
const unsigned kHeight = unsigned(MainGame::kViewHeight);
constexpr float kScale = 0.5f;

// Every colour a picture file holds: a preview pixel drawn from that picture must be one of them.
std::set<sf::Uint32> palette(const std::string& file) {
    sf::Image image;
    EXPECT_TRUE(image.loadFromFile(file)) << file;
    // Colours are kept as packed integers with alpha included, so a match needs all four channels
    // to be equal.
    std::set<sf::Uint32> colours;
    for (unsigned y = 0; y < image.getSize().y; ++y) {
        for (unsigned x = 0; x < image.getSize().x; ++x) {
            colours.insert(image.getPixel(x, y).toInteger());
        }
    }
    return colours;
}

// A failed render is recorded as a test failure with its error text, but the caller still gets the
// picture and carries on.
sf::Image preview(const std::string& path, LevelPreview::Options options = {}) {
    level_fixture::keepGraphicsContext();
    sf::Image picture;
    std::string error;
    EXPECT_TRUE(LevelPreview::render(path, options, picture, error)) << error;
    return picture;
}

// The preview's pixel that shows world point (x, y).
sf::Color at(const sf::Image& picture, float x, float y, float scale = kScale) {
    // The casts round down: world point (1125, 355) at scale 0.5 is read from pixel (562, 177).
    return picture.getPixel(unsigned(x * scale), unsigned(y * scale));
}

TEST(LevelPreviewTest, PictureSpansTheWholeSkyAtTheScale) {
    const sf::Image picture = preview(MainGame::kLevelFile);
    EXPECT_EQ(picture.getSize(), sf::Vector2u(unsigned(std::ceil(MainGame::kSkyWidth * LevelPreview::kDefaultScale)),
                                              unsigned(MainGame::kViewHeight * LevelPreview::kDefaultScale)));

    // A level 400 pixels wider than the sky must widen the picture too, by 200 pixels at half
    // scale.
    LevelImage wide(kWidth + 400, kHeight, {}, ".tga");
    EXPECT_EQ(preview(wide.path, {kScale, false}).getSize(),
              sf::Vector2u(unsigned(std::ceil((kWidth + 400) * kScale)), unsigned(kHeight * kScale)));
}

TEST(LevelPreviewTest, ShowsItemsEnemiesAndHeroWhereTheGamePutsThem) {
    const sf::Vector2f block(1100.f, 330.f);
    const sf::Vector2f glumpet(2200.f, 600.f);
    const sf::Vector2f hero(MainGame::kHeroStartX, MainGame::kHeroStartY);
    constexpr float kInside = 25.f;  // from the top-left corner into the middle of a 50- or 55-pixel sprite
    LevelImage empty(kWidth, kHeight, {}, ".tga");
    const sf::Color ground = level_fixture::markerColour("ground block");
    const sf::Color glumpetStart = level_fixture::markerColour("Glumpet start");
    LevelImage level(kWidth, kHeight, {{1100, 330, ground}, {2200, 600, glumpetStart}}, ".tga");
    // Both pictures share scale and grid setting, so a pixel that differs between them comes from
    // the markers.
    const sf::Image skyOnly = preview(empty.path, {kScale, false});
    const sf::Image picture = preview(level.path, {kScale, false});

    const sf::Color blockPixel = at(picture, block.x + kInside, block.y + kInside);
    EXPECT_EQ(palette("Assets/Sprites/Game Items/Block/Floor.png").count(blockPixel.toInteger()), 1u);
    EXPECT_NE(blockPixel, at(skyOnly, block.x + kInside, block.y + kInside));

    const sf::Color glumpetPixel = at(picture, glumpet.x + kInside, glumpet.y + kInside);
    EXPECT_EQ(palette("Assets/Sprites/EnemySprites.png").count(glumpetPixel.toInteger()), 1u);
    EXPECT_NE(glumpetPixel, at(skyOnly, glumpet.x + kInside, glumpet.y + kInside));

    const sf::Color heroPixel = at(picture, hero.x + kInside, hero.y + kInside);
    EXPECT_EQ(palette(MainGame::kHeroSheetFile).count(heroPixel.toInteger()), 1u);
    // No marker places the hero, so the empty level is no baseline for him; his pixel must instead
    // have a colour the sky lacks.
    EXPECT_EQ(palette(MainGame::kSkyFile).count(heroPixel.toInteger()), 0u);

    // Where nothing stands, the sky shows as in the game.
    const sf::Vector2f open(3000.f, 400.f);
    EXPECT_EQ(at(picture, open.x, open.y), at(skyOnly, open.x, open.y));
    EXPECT_EQ(palette(MainGame::kSkyFile).count(at(picture, open.x, open.y).toInteger()), 1u);
}

TEST(LevelPreviewTest, GridMarksTheCellColumns) {
    LevelImage empty(kWidth, kHeight, {}, ".tga");
    const sf::Image plain = preview(empty.path, {kScale, false});
    const sf::Image grid = preview(empty.path, {kScale, true});
    // Ten cells of 55 pixels; at half scale this reads pixel column 275, and 580 reads column 290,
    // short of the next cell line at 605.
    const float column10 = 550.f;  // every tenth cell column is drawn strong
    const float betweenLines = 580.f;
    const float y = 400.f;

    EXPECT_NE(at(grid, column10, y), at(plain, column10, y));
    EXPECT_EQ(at(grid, betweenLines, y), at(plain, betweenLines, y));
}

TEST(LevelPreviewTest, RefusesWhatItCannotDraw) {
    sf::Image picture;
    std::string error;
    EXPECT_FALSE(LevelPreview::render("/nonexistent/level.png", {}, picture, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
    // The level file here is the one drawn in the first test, so the zero scale is what gets
    // refused.
    EXPECT_FALSE(LevelPreview::render(MainGame::kLevelFile, {0.f, false}, picture, error));
    EXPECT_NE(error.find("scale"), std::string::npos);
}

}  // namespace
