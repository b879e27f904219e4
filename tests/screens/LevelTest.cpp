/*
 * Checks what a screen's base construction does to the console and the shared sound table, how the
 * dispatcher prepares the window for a screen, and how the whole game runs without its assets. The
 * tests share the globals audioManager, currentLevel and mainGame, so a SoundBoard or GameHarness
 * is built before anything that uses them. Console text is captured around a construction and
 * compared whole, while drawing is judged by one pixel read back from the window.
 */
#include "audio/AudioManager.h"
#include "core/Globals.h"
#include "core/Input.h"
#include "screens/Level.h"
#include "screens/MainGame.h"

#include "app/ScopedWorkingDirectory.h"
#include "support/TestSupport.h"

#include <SFML/Graphics/Texture.hpp>

#include <gtest/gtest.h>

#include <string>

using namespace testing_support;

namespace {

const std::string kFontMessage = "Error loading ZUB Font!\n";
// Sounds and music tracks together, for one copy of the table: 15 sounds, as the missing-font test
// counts, leave 3 tracks.
constexpr std::size_t kTableSize = 18;

// Counts matches that do not overlap, since each search resumes past the last match. The piece
// must not be empty, or the search would never move on.
std::size_t countOf(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) {
        ++count;
    }
    return count;
}

sf::Color pixelAt(sf::RenderWindow& window, unsigned x, unsigned y) {
    sf::Texture copy;
    copy.create(window.getSize().x, window.getSize().y);
    // The texture needs the window's full size first: this copies the whole window into it.
    copy.update(window);
    return copy.copyToImage().getPixel(x, y);
}

TEST(Level, LoadsTheFontQuietlyFromTheAssets) {
    SoundBoard board;
    Input input;
    testing::internal::CaptureStdout();
    Level level(nullptr, &input);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(level.font.getInfo().family, "");
}

TEST(Level, SaysOnceWhenTheFontIsMissingAndGoesOn) {
    SoundBoard board;
    Input input;
    const std::size_t before = audioManager->sounds.size();
    std::string output;
    {
        ScopedWorkingDirectory empty;
        ASSERT_TRUE(empty.entered());
        testing::internal::CaptureStdout();
        Level level(nullptr, &input);
        output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(level.font.getInfo().family, "");
        EXPECT_EQ(level.input, &input);
    }
    EXPECT_EQ(output, kFontMessage);
    // Counted as growth from `before`, because the table is already filled once when the Level is
    // built.
    EXPECT_EQ(audioManager->sounds.size(), before + 15);  // the table is registered all the same
}

TEST(Level, EachConstructionAppendsTheTableAndTheFirstCopyStillPlays) {
    SoundBoard board;
    Input input;
    Level level(nullptr, &input);
    EXPECT_EQ(audioManager->sounds.size() + audioManager->musicTracks.size(), 2 * kTableSize);
    // One copy holds 15 sounds, so entry 1 of the first copy comes back at 1 + 15 = 16.
    EXPECT_EQ(audioManager->sounds[16].name, "Jump");  // the second copy

    AudioManager::playSoundbyName("Jump");

    EXPECT_EQ(audioManager->sounds[1].sound.getStatus(), sf::SoundSource::Playing);
    EXPECT_EQ(audioManager->sounds[16].sound.getStatus(), sf::SoundSource::Stopped);
}

TEST(Level, DispatcherRenderWithoutAScreenClearsToBlackAndDisplays) {
    GameHarness harness;
    sf::RenderWindow& window = harness.game().window;
    currentLevel = nullptr;
    // Red beforehand, so that black afterwards can only come from the dispatcher.
    window.clear(sf::Color::Red);
    ASSERT_EQ(pixelAt(window, 5, 5), sf::Color::Red);

    harness.game().session()->dispatcher->render();

    EXPECT_EQ(pixelAt(window, 5, 5), sf::Color::Black);
}

// A screen that looks at the window when it is asked to draw.
class ProbeLevel final : public Level {
public:
    explicit ProbeLevel(Game& game) : Level(&game.window, &game.session()->input) {}
    void handleInput(float) override {}
    void update(float) override {}
    // Reads the pixel during the draw call itself; a check after render() could not tell a clear
    // before the screen's drawing from one after it.
    void render() override { seen = pixelAt(*window, 5, 5); }

    sf::Color seen = sf::Color::Transparent;
};

TEST(Level, DispatcherClearsBeforeTheScreenDraws) {
    GameHarness harness;
    ProbeLevel probe(harness.game());
    currentLevel = &probe;
    harness.game().window.clear(sf::Color::Red);

    harness.game().session()->dispatcher->render();

    EXPECT_EQ(probe.seen, sf::Color::Black);
    // The probe is destroyed before the harness, so the global must not keep pointing at it.
    currentLevel = nullptr;
}

// Without any asset the game still starts, says what it could not read, and plays on the menu and in the level.
TEST(Level, GameRunsWithoutAnyAssets) {
    std::string output;
    {
        ScopedWorkingDirectory empty;
        ASSERT_TRUE(empty.entered());
        testing::internal::CaptureStdout();
        {
            GameHarness harness;
            harness.frames(5);
            harness.mouse(300, 300, true);
            harness.frames(5);
            // Goes straight to the level, whatever the held click on the menu led to.
            currentLevel = mainGame;
            harness.hold(KeyCode::Right);
            harness.frames(30);
            harness.hold(KeyCode::Escape);
            harness.frames(5);
            EXPECT_TRUE(mainGame->paused);
            EXPECT_TRUE(harness.game().window.isOpen());
        }
        // Taken after the harness is gone, so anything printed while the game shuts down counts
        // too.
        output = testing::internal::GetCapturedStdout();
    }
    // The game reads its font once, for every screen (GameFont), and says once that it could not.
    EXPECT_EQ(countOf(output, kFontMessage), 1u);
    const std::string mapMessage =
        "Error loading map file! The map will not load in correctly and gameplay will fail! Please check the "
        "Assets/Sprites/Tile Maps/1-1.png file exists.\n";
    EXPECT_EQ(countOf(output, mapMessage), 1u);
    // With each message found once, equal lengths prove that nothing else was printed.
    EXPECT_EQ(output.size(), kFontMessage.size() + mapMessage.size());
}

}  // namespace
