#include "player/Pemble.h"

#include "audio/AudioManager.h"
#include "core/Globals.h"
#include "core/Input.h"
#include "player/PembleFrames.h"

#include <algorithm>

namespace {

constexpr float kWalkFrameTime = 1.f / 12.f;
const sf::FloatRect kSmallBox = toFloatRect(PembleFrames::kSmallBox);
const sf::FloatRect kBigBox = toFloatRect(PembleFrames::kBigBox);
const sf::FloatRect kSmallJumpBox = toFloatRect(PembleFrames::kSmallJumpBox);
const sf::FloatRect kBigJumpBox = toFloatRect(PembleFrames::kBigJumpBox);
const sf::Vector2f kSmallSize = toVector(PembleFrames::kSmallSize);
const sf::Vector2f kBigSize = toVector(PembleFrames::kBigSize);

sf::IntRect bigFrame(int left) {
    return toIntRect(PembleFrames::big(left));
}

sf::IntRect smallFrame(int left) {
    return toIntRect(PembleFrames::small(left));
}

}  // namespace

Pemble::Pemble() {
    using namespace PembleFrames;
    bigStand.addFrame(bigFrame(kStand));
    for (const int left : kWalk) {
        bigWalk.addFrame(bigFrame(left));
        smallWalk.addFrame(smallFrame(left));
    }
    bigJump.addFrame(bigFrame(kJump));
    bigCrouch.addFrame(bigFrame(kCrouch));
    bigPole.addFrame(bigFrame(kPole));
    smallStand.addFrame(smallFrame(kStand));
    smallJump.addFrame(smallFrame(kJump));
    smallCrouch.addFrame(smallFrame(kStand));  // the small hero has no crouch picture of its own
    smallPole.addFrame(smallFrame(kPole));
    deathAnimation.addFrame(smallFrame(kCrouch));
    bigWalk.setFrameTime(kWalkFrameTime);
    smallWalk.setFrameTime(kWalkFrameTime);

    currentAnimation = &smallStand;
    setTextureRect(currentAnimation->getCurrentFrame());

    // Built big and shrunk at once, so a new hero goes through the same size change as a hit one; the shrink
    // sound and the invincibility that come with it are undone straight away.
    airborne = true;
    alive = true;
    lifeCount = kStartLives;
    powerState = kBig;
    powerDown();
    AudioManager::stopAllSounds();
    invincible = false;
    invincibleTime = 0.f;
}

void Pemble::update(float dt) {
    currentAnimation->animate(dt);
    setTextureRect(currentAnimation->getCurrentFrame());

    // Gravity always pulls, on the ground too: the landing rules of blocks and pipes put the hero back on top.
    velocity.y += gravity * dt;

    // The standing picture shows from the next frame, unless the keys choose a walk again before then.
    if (!airborne && alive) {
        switchAnimation(sized(bigStand, smallStand));
        safeSpot = getPosition();  // the last step's item pass found him standing here
    }

    if (invincible) {
        if (sharedTimerReaches(dt, invincibleTime)) {
            invincible = false;
            invincibleTime = 0.f;
        }
    }

    if (getPosition().y > getSize().y + kWindowHeight && alive) {
        if (gameState.assists.invincible) {
            // Back on the ground he last stood on, at rest, drawn there at once rather than flown up from the pit.
            setPosition(safeSpot);
            velocity = {0.f, 0.f};
            stepStart.forget();
        } else {
            setPosition(getPosition().x, kFallenY);
            die();
        }
    }

    move(velocity.x * dt, velocity.y * dt);
}

void Pemble::handleInput() {
    if (!alive || !controlsEnabled || input == nullptr) {
        return;
    }
    const bool left = input->keys[KeyCode::Left];
    const bool right = input->keys[KeyCode::Right];
    const bool up = input->keys[KeyCode::Up];
    const bool down = input->keys[KeyCode::Down];

    takeJump(up);

    if (left) {
        velocity.x = -kWalkSpeed;
        if (!airborne) {
            switchAnimation(sized(bigWalk, smallWalk));
            chooseCollisionBox(kSmallBox, kBigBox);
        }
        currentAnimation->setMirrored(true);
    }

    // Checked after Left, so with both held the hero goes right.
    if (right) {
        velocity.x = kWalkSpeed;
        if (!airborne) {
            switchAnimation(sized(bigWalk, smallWalk));
            chooseCollisionBox(kSmallBox, kBigBox);
        }
        currentAnimation->setMirrored(false);
    }

    if (down && !airborne) {
        velocity.x = 0.f;
        restartAnimation(sized(bigCrouch, smallCrouch));
    }

    if (!left && !right) {
        velocity.x = 0.f;
    }
}

void Pemble::takeJump(bool up) {
    // Jump forgiveness (both graces 0 in the game as designed). Just after walking off a ledge the hero still
    // jumps as from the ground; a press made just before he lands is kept and taken as he lands.
    const int ledgeGrace = std::clamp(gameState.assists.ledgeGraceSteps, 0, Assists::kMaxGraceSteps);
    const int landingGrace = std::clamp(gameState.assists.landingGraceSteps, 0, Assists::kMaxGraceSteps);
    bool onLedgeGrace = false;
    if (!airborne) {
        ledgeGraceLeft = ledgeGrace;  // filled on every step he stands; a jump empties it
    } else if (ledgeGraceLeft > 0) {
        --ledgeGraceLeft;
        onLedgeGrace = true;
    }
    const bool onGround = !airborne || onLedgeGrace;
    const bool pressed = up && !jumpKeyBefore;
    jumpKeyBefore = up;
    if (airborne && keptJumpLeft > 0) {
        --keptJumpLeft;
    }
    if (pressed) {
        keptJumpLeft = landingGrace;
    }

    // Don't allow a new jump until the jump key has been released on the ground.
    if (onGround && !up) {
        canJump = true;
    }

    // A kept press is a press of its own: it jumps even with the key still held from the jump before.
    if (onGround && ((up && canJump) || keptJumpLeft > 0)) {
        jump();
    }
}

void Pemble::jump() {
    velocity.y = baseSpeed * kJumpSpeedFactor;
    canJump = false;
    airborne = true;
    // The jump uses up both graces: no second jump from the ledge left behind, nor from the same press.
    ledgeGraceLeft = 0;
    keptJumpLeft = 0;
    AudioManager::playSoundbyName("Jump");
    restartAnimation(sized(bigJump, smallJump));
    chooseCollisionBox(kSmallJumpBox, kBigJumpBox);
}

void Pemble::collectCoin() {
    AudioManager::playSoundbyName("CollectCoin");
    score += kPointsPerCoin;
    coins += 1;
    if (coins >= kCoinsPerLife) {
        AudioManager::playSoundbyName("1UP");
        lifeCount += 1;
        coins = 0;
    }
}

void Pemble::hurt() {
    if (gameState.assists.invincible) {
        invincible = true;
        invincibleTime = kHitInvincibility;
        return;
    }
    powerDown();
}

void Pemble::die() {
    AudioManager::stopAllMusic();
    AudioManager::playSoundbyName("Death");
    if (!gameState.assists.endlessLives || lifeCount > 1) {
        lifeCount -= 1;
    }
    alive = false;
    controlsEnabled = false;
    velocity = {0.f, baseSpeed * kJumpSpeedFactor};  // the death hop
    // Never mirrored: the hero always faces the player when he dies. A hero revived in mid-air still shows this
    // animation until he lands, and a direction key pressed then mirrors it; undo that here.
    deathAnimation.setMirrored(false);
    currentAnimation = &deathAnimation;
    setTextureRect(currentAnimation->getCurrentFrame());
    forgetJumpGrace();
}

void Pemble::powerUp() {
    AudioManager::playSoundbyName("PowerUp");
    if (powerState != kBig) {
        move(0.f, -kSizeShift);
    }
    powerState = kBig;
    setSize(kBigSize);
    score += kPointsPerPowerUp;
    collisionBox = kBigBox;
}

void Pemble::powerDown() {
    invincible = true;
    invincibleTime = kHitInvincibility;
    if (powerState == kSmall) {
        die();
    } else if (powerState == kBig) {
        AudioManager::playSoundbyName("PowerDown");
        powerState = kSmall;
        setSize(kSmallSize);
        move(0.f, kSizeShift);
    }
    collisionBox = powerState == kSmall ? kSmallBox : kBigBox;
}

void Pemble::forgetJumpGrace() {
    ledgeGraceLeft = 0;
    keptJumpLeft = 0;
    // A key held into a new life is no new press there.
    jumpKeyBefore = true;
}

void Pemble::holdJumpUntilReleased() {
    canJump = false;
    jumpKeyBefore = true;
    keptJumpLeft = 0;
}

void Pemble::slideDownPole() {
    controlsEnabled = false;
    switchAnimation(sized(bigPole, smallPole));
    velocity = {0.f, baseSpeed * kPoleSlideFactor};
    if (getPosition().y >= kPoleFootY) {
        velocity = {0.f, 0.f};
    }
}

bool Pemble::walkToCastle() {
    airborne = false;
    velocity.x = kCastleWalkSpeed;
    switchAnimation(sized(bigWalk, smallWalk));
    if (getPosition().x >= castleDoorX) {
        velocity = {0.f, 0.f};
        setFillColor(sf::Color::Transparent);  // gone through the door
        return true;
    }
    return false;
}

void Pemble::chooseCollisionBox(sf::FloatRect small, sf::FloatRect big) {
    collisionBox = powerState == kSmall ? small : big;
}

void Pemble::switchAnimation(Animation& next) {
    next.setMirrored(currentAnimation->isMirrored());
    currentAnimation = &next;
}

void Pemble::restartAnimation(Animation& next) {
    switchAnimation(next);
    next.reset();
    setTextureRect(next.getCurrentFrame());
}

Animation& Pemble::sized(Animation& big, Animation& small) {
    return powerState == kBig ? big : small;
}
