#pragma once

#include "enemies/Enemy.h"

// The walking enemy, flattened by a stomp.
class Glumpet final : public Enemy {
public:
    static constexpr float kDeathTime = 0.11f;

    Glumpet();
    void squish();

    Animation walkAnimation;
    Animation squashedAnimation;
};
