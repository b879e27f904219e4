#include "enemies/Torvik.h"

#include "audio/AudioManager.h"
#include "player/Pemble.h"

namespace {
constexpr float kWalkFrameTime = 0.25f;
const sf::Vector2f kWalkerSize(50.f, 75.f);
const sf::FloatRect kWalkerBox(0.f, 28.f, 50.f, 47.f);
const sf::Vector2f kShellSize(50.f, 40.f);
const sf::FloatRect kShellBox(0.f, 0.f, 50.f, 40.f);
}  // namespace

Torvik::Torvik() {
    walkAnimation.addFrame({96, 8, 16, 24});
    walkAnimation.addFrame({112, 8, 16, 24});
    walkAnimation.setFrameTime(kWalkFrameTime);
    shellAnimation.addFrame({160, 17, 16, 14});
    show(walkAnimation);
    collisionBox = kWalkerBox;
    setSize(kWalkerSize);
    velocity = {-kWalkSpeed, 0.f};
    typeCode = TypeCode::Torvik;
    state = Walking;
}

void Torvik::hitByPlayer(Pemble* hero) {
    switch (state) {
    case Walking:
        // Heard on every contact, before we know whether it was a stomp or a hit.
        AudioManager::playSoundbyName("Squish");
        if (!hero->airborne) {
            hero->powerDown();
            return;
        }
        hero->score += kShellPoints;
        stompBounce(*hero);
        move(0.f, kShellDrop);
        becomeRestingShell(*hero);
        break;
    case ShellResting:
        AudioManager::playSoundbyName("Kick");
        // A moment of safety so the shell cannot hurt the hero as it leaves.
        hero->invincible = true;
        hero->invincibleTime = kKickInvincibility;
        velocity = {kShellSpeed, 0.f};
        state = ShellSliding;
        move(kKickNudge, 0.f);
        // The shell slides away from the side the hero stands on.
        if (hero->getPosition().x >= getPosition().x + getSize().x / 2.f) {
            velocity.x = -kShellSpeed;
        }
        break;
    case ShellSliding:
        if (!hero->airborne) {
            hero->powerDown();
            return;
        }
        becomeRestingShell(*hero);
        break;
    default:
        break;
    }
}

void Torvik::becomeRestingShell(Pemble& hero) {
    stompBounce(hero);
    currentAnimation = &shellAnimation;  // the picture changes in the update that follows in the same frame
    state = ShellResting;
    setSize(kShellSize);
    velocity = {0.f, 0.f};
    collisionBox = kShellBox;
}
