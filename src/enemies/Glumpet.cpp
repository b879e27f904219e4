#include "enemies/Glumpet.h"

#include "audio/AudioManager.h"

namespace {
constexpr float kWalkFrameTime = 0.25f;
const sf::Vector2f kSize(50.f, 50.f);
const sf::FloatRect kBox(2.f, 5.f, 47.f, 45.f);
}  // namespace

Glumpet::Glumpet() {
    walkAnimation.addFrame({0, 16, 16, 16});
    walkAnimation.addFrame({16, 16, 16, 16});
    walkAnimation.setFrameTime(kWalkFrameTime);
    squashedAnimation.addFrame({32, 16, 16, 16});
    show(walkAnimation);
    velocity = {-kWalkSpeed, 0.f};
    collisionBox = kBox;
    setSize(kSize);
    typeCode = TypeCode::Glumpet;
}

void Glumpet::squish() {
    AudioManager::playSoundbyName("Squish");
    if (!dying) {
        dying = true;
        deathTime = kDeathTime;
    }
    show(squashedAnimation);
    velocity = {0.f, 0.f};
}
