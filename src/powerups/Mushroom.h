#pragma once

#include "powerups/Moveables.h"

// The growth power-up: makes the hero big.
class Mushroom final : public Moveables {
public:
    Mushroom();
    void collisionResponse(MySprite* other, float dt) override;
};
