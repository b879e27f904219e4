// Records docs/screenshots/tour.replay, the game the README's pictures are drawn from: a scripted player starts a
// game from the title menu, bumps the mushroom out of its block and takes it, breaks the brick left of the block
// from below, then runs the rest of the level with the playthrough tests' rule-based runner (stomping the first
// Glumpet on the way) up the flag pole, and waits on the victory screen. It prints the steps worth picturing; the
// list in tools/screenshots.sh is taken from them.
// Usage: pellimor_record_tour OUT.replay     (from the repository root, under a display)

#include "core/Globals.h"
#include "enemies/EnemyManager.h"
#include "level/GameItemsManager.h"
#include "playthrough/Runner.h"
#include "powerups/MoveablesManager.h"
#include "replay/ReplayRecorder.h"
#include "screens/MainGame.h"
#include "screens/MainMenu.h"
#include "screens/YouWin.h"
#include "sprites/TypeCode.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

using namespace testing_support;

namespace {

constexpr int kStartButtonX = 400;
constexpr int kStartButtonY = 510;
constexpr float kMushroomBlockCentre = 852.5f;  // column 15 of the meadow
constexpr float kBrickCentre = 797.5f;          // column 14, left of it
constexpr std::uint64_t kSecond = 240;

int itemsLeft() {
    int count = 0;
    for (const auto& item : gameItems->items) {
        count += item->alive;
    }
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: pellimor_record_tour OUT.replay\n";
        return 64;
    }
    GameHarness harness;
    Game& game = harness.game();
    ReplayRecorder recorder(Replay::hashFile(MainGame::kLevelFile));
    game.session()->stepHook = &recorder;
    Input& input = harness.input();
    Pemble& hero = mainGame->player;
    const auto step = [&] { game.frame(Game::kStep, false); };
    const auto stepFor = [&](std::uint64_t steps) {
        for (std::uint64_t i = 0; i < steps; ++i) {
            step();
        }
    };
    const auto centre = [&] { return hero.getPosition().x + hero.getSize().x / 2; };
    const auto walkTo = [&](float x) {
        while (std::abs(centre() - x) > 3.f) {
            input.keys[KeyCode::Right] = centre() < x;
            input.keys[KeyCode::Left] = centre() > x;
            step();
        }
        input.keys[KeyCode::Right] = input.keys[KeyCode::Left] = false;
    };
    // Waits for the landing, holds Up for `held` steps, then waits for the landing again.
    const auto jump = [&](std::uint64_t held) {
        while (hero.airborne) {
            step();
        }
        input.keys[KeyCode::Up] = true;
        stepFor(held);
        input.keys[KeyCode::Up] = false;
        while (hero.airborne) {
            step();
        }
    };

    // The title menu, the pointer resting on "start game", then the held button.
    stepFor(150);
    input.mouseX = kStartButtonX;
    input.mouseY = kStartButtonY;
    stepFor(330);
    input.mouseLeft = true;
    while (currentLevel == mainMenu) {
        step();
    }
    input.mouseLeft = false;
    while (currentLevel != mainGame) {
        step();
    }
    std::cout << "level start: " << game.session()->stepsRun << "\n";
    stepFor(kSecond);

    input.keys[KeyCode::Right] = true;
    while (centre() < kMushroomBlockCentre) {
        step();
    }
    input.keys[KeyCode::Right] = false;
    jump(kSecond / 4);
    for (std::uint64_t i = 0; i < 8 * kSecond && hero.powerState != Pemble::kBig; ++i) {
        float mushroom = -1.f;
        for (const auto& item : moveablesManager->moveables) {
            if (item->alive && item->typeCode == TypeCode::Mushroom) {
                mushroom = item->getPosition().x + item->getSize().x / 2;
            }
        }
        input.keys[KeyCode::Right] = mushroom > 0.f && mushroom > centre() + 5.f;
        input.keys[KeyCode::Left] = mushroom > 0.f && mushroom < centre() - 5.f;
        step();
    }
    input.keys[KeyCode::Right] = input.keys[KeyCode::Left] = false;
    if (hero.powerState != Pemble::kBig) {
        std::cerr << "the mushroom got away\n";
        return 1;
    }
    walkTo(kBrickCentre);
    stepFor(5);
    // Up held until the brick breaks and a quarter second more.
    const int items = itemsLeft();
    input.keys[KeyCode::Up] = true;
    for (std::uint64_t i = 0; i < kSecond / 2 && itemsLeft() == items; ++i) {
        step();
    }
    std::cout << "brick broken: " << game.session()->stepsRun << "\n";
    stepFor(kSecond / 4);
    input.keys[KeyCode::Up] = false;
    while (hero.airborne) {
        step();
    }
    stepFor(kSecond / 4);

    Runner runner;
    std::vector<const Enemy*> flattened;
    bool grabbed = false;
    while (!hero.levelEnd && hero.alive && game.session()->stepsRun < 300 * kSecond) {
        runner.steer(harness);
        step();
        for (const auto& enemy : enemyManager->enemies) {
            if (enemy->dying && std::find(flattened.begin(), flattened.end(), enemy.get()) == flattened.end()) {
                flattened.push_back(enemy.get());
                std::cout << "stomp: " << game.session()->stepsRun << "\n";
            }
        }
        if (flagSliding && !grabbed) {
            grabbed = true;
            std::cout << "pole grab: " << game.session()->stepsRun << "\n";
        }
    }
    input.keys[KeyCode::Right] = input.keys[KeyCode::Up] = false;
    if (!hero.levelEnd) {
        std::cerr << "the runner did not reach the pole\n";
        return 1;
    }
    while (currentLevel != youWin && game.session()->stepsRun < 400 * kSecond) {
        step();
    }
    std::cout << "victory screen: " << game.session()->stepsRun << "\n";
    stepFor(kSecond * 5 / 2);

    std::string error;
    if (!recorder.finish(Session::outcome(), argv[1], error)) {
        std::cerr << error << "\n";
        return 2;
    }
    return 0;
}
