/*
 * Checks how a 4:3 picture is fitted into windows of other shapes and how window pixels map back
 * onto it. The parameterised tests run once per screen in the list near the end, which gives a
 * window size together with the pixel rectangle expected for it. The window size goes to Letterbox
 * through size(), and the results are compared with that rectangle or with SFML's own mapping. The
 * last test is outside the list and fits a scrolled camera instead.
 */
#include "screens/Letterbox.h"

#include "screens/MenuButton.h"

#include <gtest/gtest.h>
#include <SFML/Graphics/RenderTexture.hpp>

#include <cmath>
#include <ostream>
#include <string>

namespace {

struct Screen {
    const char* name;
    unsigned width;
    unsigned height;
    sf::IntRect picture;  // where the picture must lie, in window pixels

    // GoogleTest finds this through argument-dependent lookup, so a failure names the screen
    // instead of dumping the struct's bytes.
    friend void PrintTo(const Screen& c, std::ostream* os) { *os << c.name; }
};

class LetterboxOn : public testing::TestWithParam<Screen> {
protected:
    sf::Vector2u size() const { return {GetParam().width, GetParam().height}; }
};

TEST_P(LetterboxOn, KeepsFourToThreeCentredBetweenBlackBars) {
    const Screen& s = GetParam();
    // The viewport is in fractions of the window, so each value is scaled back to pixels: on
    // 1920x1080 a left of 0.125 becomes 240.
    const sf::FloatRect viewport = Letterbox::viewport(size());
    const float left = viewport.left * static_cast<float>(s.width);
    const float top = viewport.top * static_cast<float>(s.height);
    const float width = viewport.width * static_cast<float>(s.width);
    const float height = viewport.height * static_cast<float>(s.height);
    EXPECT_FLOAT_EQ(left, static_cast<float>(s.picture.left));
    EXPECT_FLOAT_EQ(top, static_cast<float>(s.picture.top));
    EXPECT_FLOAT_EQ(width, static_cast<float>(s.picture.width));
    EXPECT_FLOAT_EQ(height, static_cast<float>(s.picture.height));
    EXPECT_NEAR(width / height, 4.f / 3.f, 1.f / 768.f);
    // The bars on either side are equal, to the pixel.
    EXPECT_NEAR(left, static_cast<float>(s.width) - left - width, 1.f);
    EXPECT_NEAR(top, static_cast<float>(s.height) - top - height, 1.f);
}

TEST_P(LetterboxOn, MapsEveryButtonBackToThePicture) {
    const float scale = static_cast<float>(GetParam().picture.width) / Letterbox::kPictureWidth;
    const float halfPixel = 0.5f / scale + 0.001f;  // a whole pixel lies at most half a pixel from the point
    // The window library's own mapping through the same view is the reference.
    sf::RenderTexture target;
    // SFML turns a viewport into pixels using the target's size, so the target must be as large as
    // the window under test.
    ASSERT_TRUE(target.create(GetParam().width, GetParam().height));
    const sf::View view = Letterbox::pictureView(size());
    for (const MenuButton::Placement& button :
         {MenuButton::kMenuStart, MenuButton::kMenuHowToPlay, MenuButton::kHowToPlayStart}) {
        for (const sf::Vector2f corner :
             {sf::Vector2f(button.x, button.y), sf::Vector2f(button.x + button.width, button.y + button.height)}) {
            // With scale 1.40625, a corner at x 100 falls on 140.625, rounds to 141 and becomes
            // pixel 381 behind the 240 bar. Mapped back it is about 100.27, within the 0.357
            // allowed.
            const sf::Vector2i pixel(GetParam().picture.left + static_cast<int>(std::lround(corner.x * scale)),
                                     GetParam().picture.top + static_cast<int>(std::lround(corner.y * scale)));
            const sf::Vector2f onPicture = Letterbox::toPicture(pixel, size());
            EXPECT_NEAR(onPicture.x, corner.x, halfPixel) << pixel.x << ", " << pixel.y;
            EXPECT_NEAR(onPicture.y, corner.y, halfPixel) << pixel.x << ", " << pixel.y;
            const sf::Vector2f library = target.mapPixelToCoords(pixel, view);
            // Both mappings start from the same pixel, so the rounding above plays no part and the
            // tolerance can be much tighter.
            EXPECT_NEAR(onPicture.x, library.x, 0.01f);
            EXPECT_NEAR(onPicture.y, library.y, 0.01f);
        }
    }
}

TEST_P(LetterboxOn, BarsLieOutsideThePicture) {
    const Screen& s = GetParam();
    const sf::Vector2i middle(static_cast<int>(s.width) / 2, static_cast<int>(s.height) / 2);
    const sf::Vector2f topLeft = Letterbox::toPicture({0, 0}, size());
    const sf::Vector2f bottomRight =
        Letterbox::toPicture({static_cast<int>(s.width) - 1, static_cast<int>(s.height) - 1}, size());
    // Exact equality works because the listed sizes are even and halve without loss: 960 - 240 =
    // 720, and 720 / 1.40625 = 512.
    EXPECT_EQ(Letterbox::toPicture(middle, size()), sf::Vector2f(512.f, 384.f));
    // Without side bars the corner maps to exactly 0, so the strict comparison would fail. With
    // the 240 bars x runs from about -170.7 to 1194.
    if (s.picture.left > 0) {
        EXPECT_LT(topLeft.x, 0.f);
        EXPECT_GT(bottomRight.x, Letterbox::kPictureWidth);
    }
    if (s.picture.top > 0) {
        EXPECT_LT(topLeft.y, 0.f);
        EXPECT_GT(bottomRight.y, Letterbox::kPictureHeight);
    }
}

// The limiting side fills the window and the rest is split in two: 1080 * 4 / 3 = 1440 leaves bars
// of 240, and 1280 * 3 / 4 = 960 leaves bars of 32. The names become test names, so they hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Screens, LetterboxOn,
                         testing::Values(Screen{"Wide1920x1080", 1920, 1080, {240, 0, 1440, 1080}},
                                         Screen{"Laptop1366x768", 1366, 768, {171, 0, 1024, 768}},
                                         Screen{"Tall1280x1024", 1280, 1024, {0, 32, 1280, 960}},
                                         Screen{"TheWindow1024x768", 1024, 768, {0, 0, 1024, 768}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Letterbox, TheCameraKeepsWhereItLooks) {
    sf::View camera(sf::FloatRect(3000.f, 0.f, 1024.f, 768.f));
    const sf::View fitted = Letterbox::fitted(camera, {1920, 1080});
    // Fitting may change the viewport alone: a camera scrolled to 3000 must stay centred on 3512,
    // 384.
    EXPECT_EQ(fitted.getCenter(), camera.getCenter());
    EXPECT_EQ(fitted.getSize(), camera.getSize());
    EXPECT_EQ(fitted.getViewport(), Letterbox::viewport({1920, 1080}));
}

}  // namespace
