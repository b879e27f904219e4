#pragma once

#include "core/Globals.h"
#include "sprites/StepStart.h"
#include "sprites/TypeCode.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

struct Input;

// The root of every sprite: a textured rectangle whose position is its top-left corner, plus the movement and
// game fields that the other classes read and write directly.
class MySprite : public sf::RectangleShape {
public:
    static constexpr float kBaseSpeed = 220.f;
    static constexpr float kGravity = 2156.f;

    MySprite();
    ~MySprite() override = default;

    // Sprites that exist right now on this thread, of every kind. A level reset must bring it back to the same
    // figure each time, so the reliability checks read it to see that nothing piles up from life to life.
    static long liveCount() { return gameState.liveSprites; }

    // World collision box: `collisionBox` offset by the current position.
    sf::FloatRect getCollisionBox() const;

    virtual void update(float dt);
    virtual void handleInput(float dt);

    // Where the sprite is drawn `through` the last step (see StepStart), and the drawing there; the sprite itself
    // stays where the rules put it.
    sf::Vector2f drawnPosition(float through) const { return stepStart.drawn(getPosition(), through); }
    void drawBetweenSteps(sf::RenderTarget& target, float through) const;

    sf::Vector2f velocity;         // pixels per second, +x right, +y down
    bool alive = false;            // takes part in the game; clearing it collects, breaks or uses the sprite up
    sf::FloatRect collisionBox;    // left/top offsets from the position, then width and height
    bool collidable = false;       // the item store calls collisionResponse only when set
    const Input* input = nullptr;  // keyboard and mouse, for the sprites that read them
    float baseSpeed = kBaseSpeed;  // scalar for jumps, bounces and slides
    float gravity = kGravity;      // pixels per second squared
    int typeCode = TypeCode::Hero;
    bool invincible = false;     // enemy contacts are suspended while set
    bool airborne = false;       // in the air: no jump may start
    float invincibleTime = 0.f;  // seconds the current invincibility lasts, on the shared timer
    StepStart stepStart;         // noted by whoever moves the sprite in a step: the hero's screen, its manager

private:
    // Counts itself in and out, so a sprite is counted however it is made, copied or destroyed.
    struct Census {
        Census() { ++gameState.liveSprites; }
        Census(const Census&) { ++gameState.liveSprites; }
        Census& operator=(const Census&) { return *this; }
        ~Census() { --gameState.liveSprites; }
    };
    Census census;
};
