// The replay that the README's pictures are drawn from, played through the frame step: at every step that
// tools/screenshots.sh pictures, the game shows what the picture's name says. A change to the rules that made the
// tour go another way fails here with the reason, before anyone reads a wrong caption.

#include "core/Globals.h"
#include "enemies/EnemyManager.h"
#include "items/Block.h"
#include "level/GameItemsManager.h"
#include "replay/ReplayPlayer.h"
#include "screens/MainGame.h"
#include "screens/MainMenu.h"
#include "screens/YouWin.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// Both paths start from PELLIMOR_SOURCE_DIR, which must be a string literal macro because it is
// joined to the rest by literal concatenation.
constexpr const char* kTour = PELLIMOR_SOURCE_DIR "/docs/screenshots/tour.replay";
constexpr const char* kScript = PELLIMOR_SOURCE_DIR "/tools/screenshots.sh";
constexpr float kHeroStartX = 100.f;

struct Shot {
    std::uint64_t step;
    std::string name;
};

// The script's list of pictures, lines of the form "    STEP:NAME  # caption".
std::vector<Shot> scriptShots() {
    // If the script can't be opened, the first getline fails and the list comes back empty, which
    // the caller's count check turns into a failure.
    std::ifstream in(kScript);
    // The whole line must match: "    1200:level-start  # caption" gives step 1200 and the name
    // "level-start". A name with a digit, capital or underscore is skipped without a message, and
    // only the count of pictures shows it.
    const std::regex line(R"(^\s+([0-9]+):([a-z-]+)\s*(#.*)?$)");
    std::vector<Shot> shots;
    std::smatch match;
    for (std::string text; std::getline(in, text);) {
        if (std::regex_match(text, match, line)) {
            shots.push_back({std::stoull(match[1]), match[2]});
        }
    }
    return shots;
}

int bricksLeft() {
    int count = 0;
    for (const auto& item : gameItems->items) {
        const auto* block = dynamic_cast<const Block*>(item.get());
        // Adds 1 or 0 per item; the null test comes first because the cast gives null for items
        // that are not blocks.
        count += block != nullptr && block->alive && block->blockType == Block::Destructable;
    }
    return count;
}

// Any dying enemy counts, whatever its type or distance from the hero.
bool aGlumpetLiesFlat() {
    for (const auto& enemy : enemyManager->enemies) {
        if (enemy->dying) {
            return true;
        }
    }
    return false;
}

TEST(ScreenshotTour, EveryPicturedStepShowsWhatItsNameSays) {
    const std::vector<Shot> shots = scriptShots();
    ASSERT_EQ(shots.size(), 6u) << "tools/screenshots.sh lists other pictures than the six this test knows";
    const Replay::ReadResult loaded = Replay::load(kTour, MainGame::kLevelFile);
    ASSERT_TRUE(loaded.replay) << loaded.error;

    GameHarness harness;
    ReplayPlayer player(*loaded.replay);
    harness.game().session()->stepHook = &player;
    harness.game().liveInput = false;
    // Set by "level-start" and read by "brick" through the reference captures, so the script must
    // list "level-start" first; otherwise "brick" would expect -1.
    int bricksAtStart = 0;
    const std::map<std::string, std::function<void()>> expectations = {
        {"title-menu", [] { EXPECT_EQ(currentLevel, mainMenu); }},
        {"level-start",
         [&] {
             // A failed ASSERT here leaves only this lambda, so the later pictures are still
             // checked.
             ASSERT_EQ(currentLevel, mainGame);
             EXPECT_NEAR(mainGame->player.getPosition().x, kHeroStartX, 1.f);
             EXPECT_EQ(mainGame->player.powerState, Pemble::kSmall);
             bricksAtStart = bricksLeft();
         }},
        {"brick",
         [&] {
             ASSERT_EQ(currentLevel, mainGame);
             EXPECT_EQ(mainGame->player.powerState, Pemble::kBig);
             EXPECT_EQ(bricksLeft(), bricksAtStart - 1);
         }},
        {"stomp",
         [] {
             ASSERT_EQ(currentLevel, mainGame);
             EXPECT_TRUE(aGlumpetLiesFlat());
             EXPECT_TRUE(mainGame->player.alive);
         }},
        {"pole",
         [] {
             ASSERT_EQ(currentLevel, mainGame);
             EXPECT_TRUE(flagSliding);
         }},
        {"victory", [] { EXPECT_EQ(currentLevel, youWin); }},
    };
    for (const Shot& shot : shots) {
        // One session serves all the shots and its step count only grows, so an earlier step could
        // not be reached again.
        ASSERT_GE(shot.step, harness.game().session()->stepsRun)
            << "the script lists its pictures in the order of their steps";
        // Also stops when the replay runs out; the equality check below then reports the unreached
        // step.
        while (harness.game().session()->stepsRun < shot.step && !player.finished()) {
            harness.game().frame(Game::kStep, false);
        }
        ASSERT_EQ(harness.game().session()->stepsRun, shot.step) << shot.name << " lies past the tour's end";
        const auto expectation = expectations.find(shot.name);
        // Keeps the end iterator from being dereferenced below when a picture has been renamed.
        ASSERT_NE(expectation, expectations.end()) << "no expectation for the picture " << shot.name;
        // Adds the picture and step to failures raised inside the lambda, whose own lines don't
        // tell them.
        SCOPED_TRACE(shot.name + " at step " + std::to_string(shot.step));
        expectation->second();
    }
}

}  // namespace
