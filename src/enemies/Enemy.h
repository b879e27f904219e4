#pragma once

#include "sprites/Animation.h"
#include "sprites/MySprite.h"

class Pemble;

// Base of the two enemy kinds: the animation, gravity and movement they share.
class Enemy : public MySprite {
public:
    static constexpr float kWalkSpeed = 75.f;
    static constexpr float kStompBounceFactor = -3.2f;  // times the hero's baseSpeed: -704 px/s

    // What a stomp does to the hero: the jump picture, a bounce upwards, and in the air again.
    static void stompBounce(Pemble& hero);

    void update(float dt) override;

    Animation* currentAnimation = nullptr;
    bool dying = false;     // flattened; removed once the shared timer reaches deathTime
    float deathTime = 0.f;  // seconds a flattened enemy stays visible

protected:
    // Shows the animation's first frame at once.
    void show(Animation& animation);
};
