#pragma once

#include "sprites/Animation.h"
#include "sprites/GameItems.h"

// The spinning coin: the HUD icon beside the coin counter, and a collectable item when placed in the item store.
class Coin final : public GameItems {
public:
    static constexpr const char* kTextureFile = "Assets/Sprites/Game Items/Coin/Coins.png";

    Coin();
    void update(float dt) override;
    void collisionResponse(MySprite* other, float dt) override;
    Stepping stepping() const override { return Stepping::AnimationOnly; }

    Animation coinAnimation;
};
