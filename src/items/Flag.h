#pragma once

#include "core/PoleLayout.h"
#include "sprites/GameItems.h"

// The flag beside the pole: slides to the pole's foot once the hero grabs the pole, then starts the fanfare.
class Flag final : public GameItems {
public:
    static constexpr float kSlideFactor = PoleLayout::kSlideFactor;
    static constexpr float kFootY = PoleLayout::kFootY;
    static constexpr const char* kTextureFile = "Assets/Sprites/Game Items/Flag/flag.png";

    Flag();
    void update(float dt) override;
    // One step of the descent; true on arrival at the foot.
    bool slideDown(float dt);
};
