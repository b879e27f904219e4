#include "screens/ScreenFixture.h"

#include "level/Cloud.h"
#include "screens/MenuText.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <cmath>
#include <string>
#include <vector>

using namespace screen_fixture;
using testing_support::GameHarness;

namespace {

// The relative luminance of a colour and the contrast ratio of two, as the web's accessibility guidelines define
// them; 4.5 is what they ask of normal text.
double luminance(const sf::Color& colour) {
    const auto linear = [](sf::Uint8 channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

double contrast(const sf::Color& a, const sf::Color& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr double kReadable = 4.5;
// A letter pixel this close to the fill shows the letter (the renderer may round a channel by one).
constexpr double kSameAsFill = 1.05;
constexpr int kEnoughLetterPixels = 40;  // the shortest text ("1-1") has well over this many

// Which pixels of the window are `text`'s letters: the text drawn alone, without its outline, through the camera.
sf::Image letterMask(const sf::Text& text, sf::Vector2u size) {
    sf::RenderTexture alone;
    EXPECT_TRUE(alone.create(size.x, size.y));
    alone.clear(sf::Color::Transparent);
    alone.setView(mainGame->view);
    sf::Text letters(text);
    letters.setOutlineThickness(0.f);
    alone.draw(letters);
    alone.display();
    return alone.getTexture().copyToImage();
}

// Checks that every pixel of `text`'s letters in `picture` is bordered by pixels that contrast with its fill: each
// of the four pixels beside a letter pixel is either more of the letter or reads against it.
void expectBordered(const sf::Image& picture, const sf::Text& text, const std::string& what) {
    const sf::Color fill = text.getFillColor();
    const sf::Vector2u size = picture.getSize();
    const sf::Image mask = letterMask(text, size);
    const auto letter = [&](int x, int y) { return mask.getPixel(x, y).a == 255; };
    const auto clear = [&](int x, int y) { return mask.getPixel(x, y).a == 0; };
    int letterPixels = 0;
    int unreadable = 0;
    std::string firstFault;
    for (int y = 1; y + 1 < static_cast<int>(size.y); ++y) {
        for (int x = 1; x + 1 < static_cast<int>(size.x); ++x) {
            // A letter pixel hidden by a sprite drawn over the HUD (the hero) is not the letter's any more.
            if (!letter(x, y) || contrast(picture.getPixel(x, y), fill) > kSameAsFill) {
                continue;
            }
            ++letterPixels;
            const int beside[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& at : beside) {
                if (!clear(at[0], at[1])) {
                    continue;
                }
                const double ratio = contrast(picture.getPixel(at[0], at[1]), fill);
                if (ratio < kReadable && unreadable++ == 0) {
                    firstFault = "(" + std::to_string(at[0]) + ", " + std::to_string(at[1]) + ") contrast " +
                                 std::to_string(ratio);
                }
            }
        }
    }
    EXPECT_GE(letterPixels, kEnoughLetterPixels) << what << " \"" << std::string(text.getString()) << "\" not found";
    EXPECT_EQ(unreadable, 0) << what << " \"" << std::string(text.getString()) << "\": " << unreadable
                             << " pixels around its letters read poorly, the first at " << firstFault;
}

std::vector<const sf::Text*> hudTexts() {
    return {&mainGame->playerLabel, &mainGame->scoreText, &mainGame->coinsText, &mainGame->worldLabel,
            &mainGame->worldText,   &mainGame->timeLabel, &mainGame->timeText};
}

void expectHudBordered(GameHarness& harness, const std::string& scene) {
    const sf::Image picture = harness.game().picture();
    for (const sf::Text* text : hudTexts()) {
        expectBordered(picture, *text, scene);
    }
}

class HudOutline : public testing::Test {
protected:
    GameHarness harness;
};

// The shipped level at its start, the sky behind the texts; then paused, "GAME PAUSED" over the hills.
TEST_F(HudOutline, TheTextsReadOverTheSkyAndPaused) {
    currentLevel = mainGame;
    harness.frames(stepsIn(1.f), kStep, stepsIn(1.f));
    expectHudBordered(harness, "the level's start");
    harness.hold(KeyCode::Escape);
    harness.frames(1, kStep);
    harness.release(KeyCode::Escape);
    ASSERT_TRUE(mainGame->paused);
    const sf::Image picture = harness.game().picture();
    expectBordered(picture, mainGame->pausedText, "paused");
}

// The camera has moved with the hero, and a big white cloud lies behind the clock and the time's label.
TEST_F(HudOutline, TheClockReadsOverAWhiteCloud) {
    enterEmptyLevel();
    harness.frames(stepsIn(0.5f), kStep, stepsIn(0.5f));
    harness.hold(KeyCode::Right);
    harness.frames(stepsIn(2.f), kStep, stepsIn(2.f));
    harness.release(KeyCode::Right);
    harness.frames(stepsIn(1.f), kStep, stepsIn(1.f));
    ASSERT_GT(mainGame->view.getCenter().x, MainGame::kHalfViewWidth) << "the camera did not move";
    auto cloud = std::make_unique<Cloud>();
    cloud->setItemSize(Cloud::kBig);
    const sf::Vector2f clockAt = mainGame->timeText.getPosition();
    cloud->setPosition(clockAt.x - 40.f, clockAt.y - 40.f);
    cloud->alive = true;
    gameItems->add(std::move(cloud));
    expectHudBordered(harness, "a cloud behind the clock");
}

// A time attack's run timer under the score.
TEST_F(HudOutline, TheRunTimerReads) {
    mainGame->startTimeAttack();
    harness.frames(stepsIn(1.f), kStep, stepsIn(1.f));
    const sf::Image picture = harness.game().picture();
    expectBordered(picture, mainGame->runTimerText(), "the run timer");
    expectBordered(picture, mainGame->timeText, "the clock in a time attack");
}

// The split's gap is drawn in green or red with the same ink outline; both colours read against the ink.
TEST(HudOutlineColours, TheGapsColoursReadAgainstTheInk) {
    for (const sf::Color& colour : {MenuText::kAhead, MenuText::kBehind, MenuText::kWhite}) {
        EXPECT_GE(contrast(colour, MenuText::kInk), kReadable);
    }
}

}  // namespace
