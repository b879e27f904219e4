#include "screens/Letterbox.h"
#include "screens/MenuButton.h"
#include "screens/ScreenFixture.h"

#include <gtest/gtest.h>

using namespace screen_fixture;
using testing_support::GameHarness;

namespace {

sf::Event f11(bool pressed) {
    sf::Event event;
    event.type = pressed ? sf::Event::KeyPressed : sf::Event::KeyReleased;
    event.key = {sf::Keyboard::F11, false, false, false, false};
    return event;
}

sf::Vector2u desktop() {
    const sf::VideoMode mode = sf::VideoMode::getDesktopMode();
    return {mode.width, mode.height};
}

TEST(Fullscreen, F11SwitchesOncePerPressAndBackToTheSameWindow) {
    GameHarness harness;
    Game& game = harness.game();
    ASSERT_EQ(game.window.getSize(), sf::Vector2u(1024, 768));
    // A held key repeats its press: nothing switches until it is let go, then once.
    for (int i = 0; i < 3; ++i) {
        game.handleEvent(f11(true));
    }
    EXPECT_FALSE(game.fullscreen);
    game.handleEvent(f11(false));
    EXPECT_TRUE(game.fullscreen);
    EXPECT_EQ(game.window.getSize(), desktop());
    harness.frames(1);

    game.handleEvent(f11(true));
    game.handleEvent(f11(false));
    EXPECT_FALSE(game.fullscreen);
    EXPECT_EQ(game.window.getSize(), sf::Vector2u(1024, 768));
    // A release without its press (the key went down in another program) switches nothing.
    game.handleEvent(f11(false));
    EXPECT_FALSE(game.fullscreen);
}

class FullscreenMenu : public testing::Test {
protected:
    void SetUp() override {
        CommandLine::Options options;
        options.fullscreen = true;
        harness = std::make_unique<GameHarness>(options);
    }
    // The window pixel that shows the picture point (x, y).
    sf::Vector2i pixelOf(float x, float y) const {
        const sf::Vector2u size = harness->game().window.getSize();
        const sf::FloatRect viewport = Letterbox::viewport(size);
        return {static_cast<int>(viewport.left * static_cast<float>(size.x) +
                                 x * viewport.width * static_cast<float>(size.x) / Letterbox::kPictureWidth),
                static_cast<int>(viewport.top * static_cast<float>(size.y) +
                                 y * viewport.height * static_cast<float>(size.y) / Letterbox::kPictureHeight)};
    }
    void clickAt(sf::Vector2i pixel) {
        harness->mouse(pixel.x, pixel.y, true);
        harness->frames(1);
    }

    std::unique_ptr<GameHarness> harness;
};

TEST_F(FullscreenMenu, StartsFullscreenAndEveryScreenDrawsInTheLetterbox) {
    ASSERT_TRUE(harness->game().fullscreen);
    ASSERT_EQ(harness->game().window.getSize(), desktop());
    const sf::FloatRect letterbox = Letterbox::viewport(desktop());
    harness->frames(1);
    EXPECT_EQ(harness->game().window.getView().getViewport(), letterbox);
    enterEmptyLevel();
    harness->frames(1);
    EXPECT_EQ(harness->game().window.getView().getViewport(), letterbox);
    EXPECT_EQ(harness->game().window.getView().getSize(), sf::Vector2f(1024.f, 768.f));
}

TEST_F(FullscreenMenu, TheButtonsWorkWhereThePlayerSeesThem) {
    const sf::Vector2i start = pixelOf(MenuButton::kMenuStart.x + 100.f, MenuButton::kMenuStart.y + 10.f);
    const sf::Vector2i howTo = pixelOf(MenuButton::kMenuHowToPlay.x + 300.f, MenuButton::kMenuHowToPlay.y + 10.f);
    // Without the mapping these pixels would lie far below and right of the buttons' window coordinates.
    ASSERT_NE(start, sf::Vector2i(430, 510));

    clickAt({start.x, 0});  // above the picture (on the bar, when the screen is taller than 4:3): nothing
    EXPECT_EQ(current(), mainMenu);
    clickAt(howTo);
    EXPECT_EQ(current(), howToPlay);
    clickAt(pixelOf(MenuButton::kHowToPlayStart.x + 10.f, MenuButton::kHowToPlayStart.y + 10.f));
    EXPECT_EQ(current(), lives);
    currentLevel = mainMenu;
    clickAt(start);
    EXPECT_EQ(current(), lives);
}

}  // namespace
