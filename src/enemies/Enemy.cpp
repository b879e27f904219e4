#include "enemies/Enemy.h"

#include "player/Pemble.h"

void Enemy::stompBounce(Pemble& hero) {
    hero.switchAnimation(hero.powerState == Pemble::kBig ? hero.bigJump : hero.smallJump);
    hero.velocity.y = hero.baseSpeed * kStompBounceFactor;
    hero.airborne = true;
    hero.ledgeGraceLeft = 0;  // a bounce is no walk off a ledge: it leaves no grace for a jump
}

void Enemy::update(float dt) {
    if (currentAnimation != nullptr) {
        currentAnimation->animate(dt);
        setTextureRect(currentAnimation->getCurrentFrame());
    }
    // Enemies do not look for edges: they walk off ledges and fall.
    velocity.y += gravity * dt;
    // The velocity already includes this step's gravity: from rest, the first step falls by
    // gravity * dt * dt.
    move(velocity.x * dt, velocity.y * dt);
}

void Enemy::show(Animation& animation) {
    currentAnimation = &animation;
    setTextureRect(animation.getCurrentFrame());
}
