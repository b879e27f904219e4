#pragma once

#include "sprites/GameItems.h"

// The flag beside the pole: slides to the pole's foot once the hero grabs the pole, then starts the fanfare.
class Flag final : public GameItems {
public:
    static constexpr float kSlideFactor = 1.5f;  // times baseSpeed: 330 px/s down
    static constexpr float kFootY = 580.f;

    Flag();
    void update(float dt) override;
    // One step of the descent; true on arrival at the foot.
    bool slideDown(float dt);
};
