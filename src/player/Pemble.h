#pragma once

#include "core/PoleLayout.h"
#include "core/ViewGeometry.h"
#include "sprites/Animation.h"
#include "sprites/MySprite.h"

// Pemble, the hero the player steers: walks, jumps, crouches, grows and shrinks, collects coins, dies, and at the
// end of the level slides down the pole and walks into the castle. Other parts of the game write several of its
// public fields directly (the item store and blocks set `airborne`, enemies bounce it, the pole ends the level).
class Pemble final : public MySprite {
public:
    static constexpr float kWalkSpeed = 225.f;
    static constexpr float kJumpSpeedFactor = -4.7f;  // times baseSpeed: -1034 px/s
    static constexpr float kPoleSlideFactor = PoleLayout::kSlideFactor;
    static constexpr float kPoleFootY = PoleLayout::kFootY;
    static constexpr float kStartX = 100.f;  // where every life starts; every level must give him ground there
    static constexpr float kStartY = 600.f;
    static constexpr float kCastleWalkSpeed = 300.f;
    static constexpr float kCastleDoorX = 10935.f;  // the shipped level's door, and the door of a level without a pole
    static constexpr float kWindowHeight = ViewGeometry::kViewHeight;  // fall-out line is this plus his height
    static constexpr float kFallenY = 1500.f;
    static constexpr float kHitInvincibility = 2.f;
    static constexpr float kSizeShift = 50.f;  // a size change moves the top so the feet stay put
    static constexpr int kPointsPerCoin = 200;
    static constexpr int kCoinsPerLife = 10;
    static constexpr int kPointsPerPowerUp = 1000;
    static constexpr int kStartLives = 3;
    static constexpr int kSmall = 0;
    static constexpr int kBig = 1;

    Pemble();

    using MySprite::handleInput;
    void update(float dt) override;
    // The keyboard rules, read from `input` once per frame by the main game.
    void handleInput();
    void collectCoin();
    // An enemy's touch that is not a stomp: the hero shrinks, or dies when small. Invincible (an assist), it
    // gives only the moment of safety a hit gives, so the enemy passes through him.
    void hurt();
    // A life lost; with the lives assist the last one is never taken.
    void die();
    void powerUp();
    void powerDown();
    // Drops what jump forgiveness holds (a grace from a ledge, a press kept for the landing): a new life or a
    // level started again begins without either.
    void forgetJumpGrace();
    // The jump key held now must be let go before it jumps again, even as a press kept for the landing.
    void holdJumpUntilReleased();
    void slideDownPole();
    // True once the hero has reached the castle door and vanished.
    bool walkToCastle();
    void chooseCollisionBox(sf::FloatRect small, sf::FloatRect big);
    // Shows `next`, facing the way the current animation faces.
    void switchAnimation(Animation& next);

    bool canJump = true;  // set again only on the ground with the jump key up: one jump per press
    // Jump forgiveness, when the player's assists ask for it, counted in steps (one key reading each). A stomp's
    // bounce clears the ledge's grace: only walking off a ledge leaves one.
    int ledgeGraceLeft = 0;     // steps a jump may still start as from the ground after walking off a ledge
    int keptJumpLeft = 0;       // steps a jump pressed in the air is still kept for the landing; 0 for none
    bool jumpKeyBefore = true;  // the jump key at the last reading: a press is the key going down
    bool controlsEnabled = true;
    float castleDoorX = kCastleDoorX;  // where the walk into the castle ends: the level's reset sets it from its pole
    Animation bigStand;
    Animation bigWalk;
    Animation bigJump;
    Animation bigCrouch;
    Animation bigPole;
    Animation smallStand;
    Animation smallWalk;
    Animation smallJump;
    Animation smallCrouch;
    Animation smallPole;
    Animation deathAnimation;
    Animation* currentAnimation = &smallStand;
    int powerState = kSmall;
    int score = 0;
    int coins = 0;  // towards the next extra life, 0 to 9
    int lifeCount = kStartLives;
    bool levelEnd = false;  // set by the pole; the main game then walks the hero to the castle
    // Where he last stood on something, as a step began: an invincible hero who falls out of the level is put
    // back here.
    sf::Vector2f safeSpot{kStartX, kStartY};

private:
    // The jump key as this step reads it (`up`: held), with the jump forgiveness the assists give: jumps when the
    // rules say so.
    void takeJump(bool up);
    void jump();
    void restartAnimation(Animation& next);
    Animation& sized(Animation& big, Animation& small);
};
