/*
 * Checks that a level given as an image on the command line is built from its marker pixels, and
 * that F5 builds it again from the file while the game runs. The fixture writes a small image and
 * starts a game on it; the tests then overwrite or damage that same file, send F5 and look at the
 * global items, enemy spawns, hero and clock. The last test runs without a level file, where F5
 * must leave play alone.
 */
#include "level/LevelFixture.h"
#include "screens/ScreenFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace screen_fixture;
using level_fixture::LevelImage;
using level_fixture::Marker;
using testing_support::GameHarness;

namespace {

constexpr unsigned kWidth = 400;
constexpr unsigned kHeight = 768;
const sf::Color kGround(0, 0, 0);
const sf::Color kGlumpet(160, 100, 0);

// Two ground blocks under the hero's start and one Glumpet.
const std::vector<Marker> kFirstVersion = {{55, 650, kGround}, {110, 650, kGround}, {300, 600, kGlumpet}};

// The image starts out transparent, so no marker of the earlier version survives. A failed save
// ends only this helper: the calling test is marked failed but runs on.
void rewrite(const std::string& path, const std::vector<Marker>& markers) {
    sf::Image image;
    image.create(kWidth, kHeight, sf::Color::Transparent);
    for (const Marker& marker : markers) {
        image.setPixel(marker.x, marker.y, marker.colour);
    }
    ASSERT_TRUE(image.saveToFile(path));
}

sf::Event f5(bool pressed) {
    sf::Event event;
    event.type = pressed ? sf::Event::KeyPressed : sf::Event::KeyReleased;
    event.key = {sf::Keyboard::F5, false, false, false, false};
    return event;
}

class CustomLevel : public testing::Test {
protected:
    void SetUp() override {
        CommandLine::Options options;
        options.levelFile = level.path;
        harness = std::make_unique<GameHarness>(options);
        currentLevel = mainGame;
    }
    // The step between press and release lets the game act on the key while it is down.
    void pressF5() {
        harness->game().handleEvent(f5(true));
        harness->frames(1, kStep);
        harness->game().handleEvent(f5(false));
    }

    // Declared before the harness so that it is destroyed after it: the file's owner outlives the
    // game that reads it.
    LevelImage level{kWidth, kHeight, kFirstVersion};
    std::unique_ptr<GameHarness> harness;
};

TEST_F(CustomLevel, IsBuiltFromTheGivenImage) {
    EXPECT_TRUE(mainGame->customLevel());
    EXPECT_EQ(mainGame->levelFile, level.path);
    // The two ground markers become items; the Glumpet's is counted among the spawns instead.
    EXPECT_EQ(gameItems->getItems().size(), 2u);
    ASSERT_EQ(enemyManager->spawns.size(), 1u);
    EXPECT_EQ(enemyManager->spawns[0]->position, sf::Vector2f(300.f, 600.f));
}

TEST_F(CustomLevel, F5ReadsTheFileAgainAndRestartsTheLevel) {
    Pemble& hero = mainGame->player;
    harness->hold(KeyCode::Right);
    harness->frames(30, kStep);
    harness->release(KeyCode::Right);
    harness->hold(KeyCode::Escape);
    harness->frames(1, kStep);
    harness->release(KeyCode::Escape);
    ASSERT_TRUE(mainGame->paused);
    // Hero and clock must both have left their starting values, or the checks after F5 would pass
    // without a restart.
    ASSERT_GT(hero.getPosition().x, MainGame::kHeroStartX + 20.f);
    ASSERT_LT(levelTime, MainGame::kLevelTimeAtStart);

    rewrite(level.path, {{0, 650, kGround}, {55, 650, kGround}, {110, 650, kGround}, {165, 650, kGround}});
    pressF5();

    EXPECT_FALSE(mainGame->paused);
    EXPECT_FALSE(timeStopped);
    EXPECT_TRUE(hero.controlsEnabled);
    EXPECT_EQ(gameItems->getItems().size(), 4u);
    EXPECT_TRUE(enemyManager->spawns.empty());
    EXPECT_FLOAT_EQ(hero.getPosition().x, MainGame::kHeroStartX);
    // The tolerance leaves room for the step that pressF5 runs.
    EXPECT_NEAR(levelTime, MainGame::kLevelTimeAtStart, 0.1f);

    // One press, one restart: F5 held on restarts nothing more, and the clock runs on.
    harness->game().handleEvent(f5(true));
    harness->frames(1, kStep);
    // Read after this press's own restart; restarting on each later step would keep the clock from
    // falling below it.
    const float restartedAt = levelTime;
    harness->frames(10, kStep);
    harness->game().handleEvent(f5(false));
    EXPECT_LT(levelTime, restartedAt);
}

TEST_F(CustomLevel, F5OnADamagedFileKeepsTheLevelAndSaysSo) {
    harness->frames(5, kStep);
    // The temporary stream closes at the end of this statement, so the damaged bytes are in the
    // file before F5.
    std::ofstream(level.path, std::ios::trunc) << "half a picture";
    testing::internal::CaptureStdout();
    pressF5();
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(said, "Level not reloaded: " + level.path + ": not an image the game can read (damaged, or not a PNG)\n");
    EXPECT_EQ(gameItems->getItems().size(), 2u);
    EXPECT_EQ(enemyManager->spawns.size(), 1u);
}

TEST(ShippedLevel, F5DoesNothing) {
    GameHarness harness;
    currentLevel = mainGame;
    EXPECT_FALSE(mainGame->customLevel());
    harness.hold(KeyCode::Right);
    harness.frames(30, kStep);
    const float x = mainGame->player.getPosition().x;
    ASSERT_GT(x, MainGame::kHeroStartX);
    harness.release(KeyCode::Right);
    harness.hold(KeyCode::F5);
    harness.frames(1, kStep);
    // A restart would put the hero back at kHeroStartX, which is less than x; moving on a little
    // after the key's release is allowed.
    EXPECT_GE(mainGame->player.getPosition().x, x);
}

}  // namespace
