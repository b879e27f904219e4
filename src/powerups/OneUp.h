/*
 * Retires itself on touch and gives the hero one life.
 */
#pragma once

#include "powerups/Moveables.h"

// The extra-life power-up.
class OneUp final : public Moveables {
public:
    OneUp();
    void collisionResponse(MySprite* other, float dt) override;
};
