#include "reliability/ReliabilityFixture.h"
#include "screens/LevelSelect.h"
#include "screens/MenuButton.h"
#include "screens/OptionsMenu.h"

#include <SFML/Window/Event.hpp>

#include <cstdint>
#include <iostream>
#include <random>

using namespace testing_support;
using namespace reliability;

namespace {

constexpr int kSoakFrames = 200000;
// A walk that reaches the thresholds below with room to spare (51 resets, 16 games lost); the walk of a seed
// changes with every screen's layout.
constexpr std::uint32_t kSoakSeed = 5;
constexpr int kPhaseFrames = 5000;     // frames between switches of the frame-time regime
constexpr int kLongFrameOdds = 5000;   // about one frame in this many lasts several seconds
constexpr float kLongFrameMin = 1.5f;  // seconds
constexpr float kLongFrameMax = 6.f;
constexpr float kVaryingMax = 0.1f;  // the varying regime draws frame times up to this
constexpr int kKeyOdds = 10;         // a key changes about every this many frames
constexpr int kPauseOdds = 3000;     // Escape is pressed about once in this many frames
constexpr int kStrayKeyOdds = 50;    // of the key changes, one in this many uses any code, valid or not
constexpr int kStrayKeyLow = -5;
constexpr int kStrayKeyHigh = 300;
// The mouse does something about every this many frames. Rare enough that a lost game waits a while on the menu
// before a random click starts the next one: each level reset rebuilds the level from its image, and a few dozen
// resets show what a few hundred would.
constexpr int kMouseOdds = 30;
constexpr int kOffWindow = 200;  // pointer positions reach this far outside the window
constexpr int kDrawEvery = 50;   // frames; drawing only reads the game, and drawing every frame would take many minutes
constexpr int kMinimumResets = 20;
constexpr int kMinimumGamesLost = 5;

// One frame of the game; most frames are not drawn.
void advance(GameHarness& harness, float dt, bool draw) {
    harness.game().frame(dt, draw);
}

class RandomPlayer {
public:
    explicit RandomPlayer(GameHarness& harness) : harness(harness), random(kSoakSeed) {}

    float nextFrameTime(int frame) {
        if (chance(kLongFrameOdds)) {
            return std::uniform_real_distribution<float>(kLongFrameMin, kLongFrameMax)(random);
        }
        if ((frame / kPhaseFrames) % 2 == 0) {
            return kFrame;
        }
        return std::uniform_real_distribution<float>(0.f, kVaryingMax)(random);
    }

    void press() {
        if (chance(kPauseOdds)) {
            harness.hold(KeyCode::Escape);
        }
        if (chance(kKeyOdds)) {
            const int key = chance(kStrayKeyOdds) ? pick(kStrayKeyLow, kStrayKeyHigh) : steeringKey();
            if (pick(0, 1) == 0) {
                harness.hold(key);
            } else {
                harness.release(key);
            }
        }
        if (chance(kMouseOdds)) {
            moveMouse();
        }
    }

private:
    bool chance(int odds) { return pick(1, odds) == 1; }
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    int steeringKey() {
        const int keys[] = {KeyCode::Left, KeyCode::Right, KeyCode::Up, KeyCode::Down};
        return keys[pick(0, 3)];
    }

    void moveMouse() {
        const bool held = pick(0, 1) == 1;
        int x = 0;
        int y = 0;
        do {
            x = pick(-kOffWindow, static_cast<int>(Game::kWindowWidth) + kOffWindow);
            y = pick(-kOffWindow, static_cast<int>(Game::kWindowHeight) + kOffWindow);
        } while (onButton(MenuButton::kMenuTimeAttack, x, y) || onButton(MenuButton::kMenuLevels, x, y) ||
                 onButton(MenuButton::kMenuQuit, x, y));
        harness.mouse(x, y, held);
    }

    // A time attack ends only at the pole, which random keys never reach: the soak stays in the designed game,
    // whose lives run out; the level select only waits for a choice it hands to nobody here; and quit would close
    // the window. (The title's cursor box reaches 48 pixels up and left of the pointer.)
    static bool onButton(const MenuButton::Placement& button, int x, int y) {
        constexpr float kCursor = 48.f;
        return x >= button.x - kCursor && x <= button.x + button.width && y >= button.y - kCursor &&
               y <= button.y + button.height;
    }

    GameHarness& harness;
    std::mt19937 random;
};

// Random keys and mouse, steady and uneven frame times and the odd frame of several seconds, through the menus and
// many lost lives and games: every level reset leaves the same number of sprites and sound objects as the start.
TEST(LongPlay, RandomInputForTwoHundredThousandFramesKeepsEveryLevelResetTheSameSize) {
    const long spritesBefore = MySprite::liveCount();
    {
        // The rewind off: a stray left Shift would take back the deaths the soak counts on.
        Settings withoutRewind;
        withoutRewind.rewind = false;
        GameHarness harness(CommandLine::Options(), withoutRewind);
        RandomPlayer player(harness);
        const LiveObjects atStart = LiveObjects::now();
        ScreenWalk walk;
        int gamesLost = 0;
        for (int frame = 0; frame < kSoakFrames; ++frame) {
            player.press();
            // The keys can reach the level select, whose edit would leave the game for the editor: it is left at once.
            if (currentLevel == levelSelect) {
                harness.hold(KeyCode::Escape);
            }
            const Level* before = currentLevel;
            advance(harness, player.nextFrameTime(frame), frame % kDrawEvery == 0);
            harness.release(KeyCode::Escape);  // one press toggles the pause once
            // Random keys reach the pause menu's assists too; the soak stays in the designed game, whose lives run out.
            // (Random keys also reach the level select's other screens, where no game is played.)
            if (Session* game = harness.game().session()) {
                game->settings.assists = Assists();
            }
            walk.visited.insert(currentLevel);
            // The options (or their assists page) opened from the pause keep the paused game beneath them as it is.
            if (before != mainGame || currentLevel == mainGame || currentLevel == optionsMenu) {
                continue;
            }
            // Leaving the main game for any other screen rebuilds the level.
            ++walk.levelResets;
            gamesLost += currentLevel == gameOver ? 1 : 0;
            const LiveObjects now = LiveObjects::now();
            if (!(now == atStart)) {
                ADD_FAILURE() << "after level reset " << walk.levelResets << " at frame " << frame << ": " << now
                              << ", at start: " << atStart;
                break;
            }
        }
        std::cout << "long play: " << walk.levelResets << " level resets, " << gamesLost << " games lost\n";
        EXPECT_GE(walk.levelResets, kMinimumResets);
        EXPECT_GE(gamesLost, kMinimumGamesLost);
        const Level* screens[] = {mainMenu, lives, mainGame, gameOver};
        for (const Level* screen : screens) {
            EXPECT_EQ(walk.visited.count(screen), 1u) << "a screen was never shown";
        }
    }
    EXPECT_EQ(MySprite::liveCount(), spritesBefore);
}

}  // namespace
