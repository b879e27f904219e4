#pragma once

#include "app/Game.h"
#include "screens/Level.h"

#include <functional>
#include <vector>

// A screen that remembers what the frame loop gave it; `onInput` runs inside its handleInput, where a real screen
// would pause or switch.
class RecordingLevel final : public Level {
public:
    explicit RecordingLevel(Game& game) : Level(&game.window, &game.session()->input) {}

    void handleInput(float dt) override {
        inputTimes.push_back(dt);
        if (onInput) {
            onInput();
        }
    }
    void update(float dt) override { updateTimes.push_back(dt); }
    void render() override { ++renders; }

    std::function<void()> onInput;
    std::vector<float> inputTimes;
    std::vector<float> updateTimes;
    int renders = 0;
};
