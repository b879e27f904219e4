#pragma once

#include "sprites/Animation.h"
#include "sprites/GameItems.h"

// The solid tiles of the level: floor, stairs, breakable bricks, question and hidden blocks. A block lands the
// sprites that meet it from above, knocks them back from below (bumping itself), and pushes them out sideways.
class Block final : public GameItems {
public:
    enum Type : int { Invisible = 0, Destructable = 1, DestructableItem = 2, Floor = 3, Stair = 4, Question = 5 };
    enum Content : int { Coin = 0, Mushroom = 1, OneUp = 2, Empty = 3 };

    static constexpr float kSize = 55.f;
    static constexpr float kReleaseSeconds = 0.53f;

    Block();
    void setType(int type, int content);
    void update(float dt) override;
    void collisionResponse(MySprite* other, float dt) override;
    // The hit from below.
    void bump(MySprite* other);

    SharedTexture mushroomReleaseTexture;
    SharedTexture oneUpReleaseTexture;
    int blockType = Floor;
    int content = Empty;
    Animation questionAnimation;
    Animation mushroomReleaseAnimation;
    Animation oneUpReleaseAnimation;
    bool releasing = false;  // a power-up is rising out of the block

private:
    void showUsed();
    void startRelease(const SharedTexture& strip, Animation& animation);
};
