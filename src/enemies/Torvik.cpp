#include "enemies/Torvik.h"

#include "audio/AudioManager.h"
#include "enemies/EnemyFrames.h"
#include "player/Pemble.h"

namespace {
constexpr float kWalkFrameTime = 0.25f;
}  // namespace

Torvik::Torvik() {
    for (const FrameRect& frame : EnemyFrames::kTorvikWalk) {
        walkAnimation.addFrame(toIntRect(frame));
    }
    walkAnimation.setFrameTime(kWalkFrameTime);
    shellAnimation.addFrame(toIntRect(EnemyFrames::kTorvikShell));
    show(walkAnimation);
    collisionBox = toFloatRect(EnemyFrames::kTorvikWalkerBox);
    setSize(toVector(EnemyFrames::kTorvikWalkerSize));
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
            hero->hurt();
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
            hero->hurt();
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
    setSize(toVector(EnemyFrames::kTorvikShellSize));
    velocity = {0.f, 0.f};
    collisionBox = toFloatRect(EnemyFrames::kTorvikShellBox);
}
