#pragma once

#include "items/BlockKinds.h"
#include "sprites/Animation.h"
#include "sprites/GameItems.h"

#include <string>

// The solid tiles of the level: floor, stairs, breakable bricks, question and hidden blocks. A block lands the
// sprites that meet it from above, knocks them back from below (bumping itself), and pushes them out sideways.
// Its types, contents and size come from BlockKinds, which the level's colour table reads as well.
class Block final : public GameItems, public BlockKinds {
public:
    static constexpr float kReleaseSeconds = 0.53f;

    Block();
    // The picture a block of `type` shows (a question block's holds its frames side by side); empty for a type
    // that has none. The level select draws its small pictures of a level from it too.
    static std::string textureFile(int type);
    void setType(int type, int content);
    void update(float dt) override;
    void collisionResponse(MySprite* other, float dt) override;
    Stepping stepping() const override;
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
