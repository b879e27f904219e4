#pragma once

#include "sprites/MySprite.h"
#include "sprites/TextureCache.h"

#include <string>

// Base of the power-ups that come out of blocks: they slide sideways and fall under gravity.
class Moveables : public MySprite {
public:
    static constexpr float kSlideSpeed = 125.f;
    static constexpr float kSize = 50.f;  // both kinds are this wide and tall

    void update(float dt) override;
    // What touching the hero does; the manager calls it only with the hero.
    virtual void collisionResponse(MySprite* other, float dt);

    SharedTexture texture;

protected:
    // The construction both kinds share: kind code, picture, a kSize by kSize box, sliding right.
    void setUp(int code, const std::string& fileName);
};
