/*
 * Builds an enemy that starts out walking left, and flattens it on a stomp.
 */
#include "enemies/Glumpet.h"

#include "audio/AudioManager.h"
#include "enemies/EnemyFrames.h"

namespace {
constexpr float kWalkFrameTime = 0.25f;
}  // namespace

Glumpet::Glumpet() {
    for (const FrameRect& frame : EnemyFrames::kGlumpetWalk) {
        walkAnimation.addFrame(toIntRect(frame));
    }
    walkAnimation.setFrameTime(kWalkFrameTime);
    squashedAnimation.addFrame(toIntRect(EnemyFrames::kGlumpetSquashed));
    show(walkAnimation);
    velocity = {-kWalkSpeed, 0.f};
    collisionBox = toFloatRect(EnemyFrames::kGlumpetBox);
    setSize(toVector(EnemyFrames::kGlumpetSize));
    typeCode = TypeCode::Glumpet;
}

void Glumpet::squish() {
    AudioManager::playSoundbyName("Squish");
    // EnemyManager reads both fields: once its timer reaches deathTime it clears `alive`.
    if (!dying) {
        dying = true;
        deathTime = kDeathTime;
    }
    show(squashedAnimation);
    // Only the present speed is dropped; Enemy::update() goes on adding gravity.
    velocity = {0.f, 0.f};
}
