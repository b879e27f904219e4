#pragma once

#include "sprites/GameItems.h"

class Pemble;

// The flag pole at the level's end: the first touch stops the clock and the music, sends the flag down and
// scores the grab by its height; after two seconds on the pole the level is over.
class Pole final : public GameItems {
public:
    static constexpr float kSecondsOnPole = 2.f;
    static constexpr const char* kTextureFile = "Assets/Sprites/Game Items/Flag/pole.png";

    Pole();
    void collisionResponse(MySprite* other, float dt) override;
    Stepping stepping() const override { return Stepping::Still; }
    // Points for grabbing the pole at `height` (the hero's y); a grab at the very top also gives a life.
    int poleScore(Pemble& hero, int height);

    bool triggered = false;  // the one-time effects of the first touch are done
};
