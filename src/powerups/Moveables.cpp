/*
 * Moves a released power-up under gravity and gives both kinds their shared starting state; a
 * touch does nothing until a kind overrides it.
 */
#include "powerups/Moveables.h"

void Moveables::update(float dt) {
    velocity.y += gravity * dt;
    move(velocity.x * dt, velocity.y * dt);
}

void Moveables::collisionResponse(MySprite*, float) {}

void Moveables::setUp(int code, const std::string& fileName) {
    typeCode = code;
    texture = TextureCache::load(fileName);
    setTexture(texture.get(), false);
    collisionBox = {0.f, 0.f, kSize, kSize};
    setSize({kSize, kSize});
    velocity = {kSlideSpeed, 0.f};
}
