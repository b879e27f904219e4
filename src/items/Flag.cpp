#include "items/Flag.h"

#include "audio/AudioManager.h"
#include "core/Globals.h"

Flag::Flag() {
    showTexture(kTextureFile);
    setSize(toVector(PoleLayout::kFlagSize));
    collidable = false;
    typeCode = TypeCode::Flag;
    alive = true;
}

void Flag::update(float dt) {
    if (flagSliding) {
        slideDown(dt);
    }
}

bool Flag::slideDown(float dt) {
    velocity = {0.f, baseSpeed * kSlideFactor};
    // Tested before the move: the flag may pass the foot by one frame's step and is then put back on it.
    if (getPosition().y >= kFootY && flagSliding) {
        setPosition(getPosition().x, kFootY);
        velocity = {0.f, 0.f};
        flagSliding = false;
        AudioManager::playMusicbyName("LevelComplete", false);
        return true;
    }
    move(velocity.x * dt, velocity.y * dt);
    return false;
}
