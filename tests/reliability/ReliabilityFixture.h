#pragma once

#include "audio/AudioManager.h"
#include "core/Globals.h"
#include "screens/GameOver.h"
#include "screens/HowToPlay.h"
#include "screens/Level.h"
#include "screens/Lives.h"
#include "screens/MainGame.h"
#include "screens/MainMenu.h"
#include "screens/MenuButton.h"
#include "sprites/MySprite.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <set>
#include <string>

// Shared by the reliability checks: a private copy of the asset tree that a test may damage, the figures that must
// not grow from life to life, and a scripted walk through the screens.

namespace reliability {

namespace fs = std::filesystem;

constexpr float kLongFrame = 5.f;      // seconds; long enough for the hero to drop through any floor
constexpr float kScreenStep = 0.5f;    // seconds per frame while a timed screen or the death wait runs
constexpr int kWalkFrames = 30;        // frames of real play in every life of the walk
constexpr int kWalkFrameLimit = 3000;  // the walk gives up (and fails) after this many frames

// A copy of Assets/ in a fresh temporary folder that is the working directory while the object lives: the game
// reads its files relative to the working directory, so a test can damage the copy and leave the real tree alone.
class AssetSandbox {
public:
    AssetSandbox() : previous(fs::current_path()) {
        char pattern[] = "/tmp/pellimor-assets-XXXXXX";
        const char* made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        root = made != nullptr ? fs::path(made) : fs::temp_directory_path();
        fs::copy(fs::path(PELLIMOR_SOURCE_DIR) / "Assets", assets(), fs::copy_options::recursive);
        fs::current_path(root);
    }

    ~AssetSandbox() {
        fs::current_path(previous);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    AssetSandbox(const AssetSandbox&) = delete;
    AssetSandbox& operator=(const AssetSandbox&) = delete;

    fs::path assets() const { return root / "Assets"; }
    fs::path levelImage() const { return root / MainGame::kLevelFile; }

private:
    fs::path previous;
    fs::path root;
};

// What a level reset must bring back to the same figure every time: every sprite in the program, and the sound
// board's voices and decoded buffers.
struct LiveObjects {
    long sprites = 0;
    std::size_t sounds = 0;
    std::size_t buffers = 0;

    static LiveObjects now() {
        LiveObjects live;
        live.sprites = MySprite::liveCount();
        if (audioManager != nullptr) {
            live.sounds = audioManager->sounds.size();
            live.buffers = audioManager->buffers.size();
        }
        return live;
    }

    bool operator==(const LiveObjects& other) const {
        return sprites == other.sprites && sounds == other.sounds && buffers == other.buffers;
    }
};

inline std::ostream& operator<<(std::ostream& out, const LiveObjects& live) {
    return out << live.sprites << " sprites, " << live.sounds << " sounds, " << live.buffers << " buffers";
}

inline void clickAt(testing_support::GameHarness& harness, const MenuButton::Placement& button) {
    const int x = static_cast<int>(button.x + button.width / 2.f);
    const int y = static_cast<int>(button.y + button.height / 2.f);
    harness.mouse(x, y, true);
    harness.frames(1);
    harness.mouse(x, y, false);
}

// What a walk through the screens saw.
struct ScreenWalk {
    std::set<const Level*> visited;
    int levelResets = 0;  // the main game left for another screen, which rebuilds the level
    bool backAtMenu = false;
};

// Steps one frame and notes the screen it ends on; a main game that was left has just reset its level.
inline void step(testing_support::GameHarness& harness, ScreenWalk& walk, float dt) {
    const Level* before = currentLevel;
    harness.frames(1, dt);
    walk.visited.insert(currentLevel);
    if (before == mainGame && currentLevel != mainGame) {
        ++walk.levelResets;
    }
}

// Menu, how-to-play, lives, a little play with a long frame that drops the hero out of the level, the death wait,
// and so on through every life to game over and back to the menu: a few hundred frames of the real frame step.
inline ScreenWalk walkThroughScreens(testing_support::GameHarness& harness) {
    ScreenWalk walk;
    harness.frames(3);
    walk.visited.insert(currentLevel);
    clickAt(harness, MenuButton::kMenuHowToPlay);
    walk.visited.insert(currentLevel);
    clickAt(harness, MenuButton::kHowToPlayStart);
    walk.visited.insert(currentLevel);

    int frames = 0;
    while (currentLevel != mainMenu && frames < kWalkFrameLimit) {
        if (currentLevel == mainGame) {
            harness.hold(KeyCode::Right);
            for (int i = 0; i < kWalkFrames && currentLevel == mainGame; ++i, ++frames) {
                step(harness, walk, testing_support::kFrame);
            }
            harness.release(KeyCode::Right);
            if (currentLevel == mainGame) {
                step(harness, walk, kLongFrame);
                ++frames;
            }
        }
        while (currentLevel != mainMenu && currentLevel != mainGame && frames < kWalkFrameLimit) {
            step(harness, walk, kScreenStep);
            ++frames;
        }
        while (currentLevel == mainGame && frames < kWalkFrameLimit) {
            step(harness, walk, kScreenStep);
            ++frames;
        }
    }
    walk.backAtMenu = currentLevel == mainMenu;
    return walk;
}

// Call while the game still exists: the screens are compared by address.
inline void expectEveryScreenOfALostGame(const ScreenWalk& walk) {
    EXPECT_TRUE(walk.backAtMenu);
    const Level* screens[] = {mainMenu, howToPlay, lives, mainGame, gameOver};
    for (const Level* screen : screens) {
        EXPECT_EQ(walk.visited.count(screen), 1u) << "a screen was never shown";
    }
}

}  // namespace reliability
