#pragma once

#include "sprites/MySprite.h"
#include "sprites/TextureCache.h"

#include <cstdint>
#include <string>

class Animation;

// Base of every static level item in the item store: blocks, pipes, coins, the pole and flag, the scenery.
class GameItems : public MySprite {
public:
    // Forwards to the item the store is testing right now (the global currentItem). Only items that are never
    // collidable keep this: a collidable item without its own response would call itself for ever.
    virtual void collisionResponse(MySprite* other, float dt);

    // What the item's update does, so that the store can leave alone the items far from everything that moves.
    enum class Stepping {
        Still,          // nothing
        AnimationOnly,  // steps `currentAnimation` and shows its frame, by the time alone
        Always,         // more than that: runs every step wherever the item is
    };
    virtual Stepping stepping() const { return Stepping::Always; }
    // Brings an AnimationOnly item's animation where `steps` updates of `dt` each would have left it.
    void catchUpAnimation(float dt, std::uint64_t steps);

    Animation* currentAnimation = nullptr;  // animation stepped and shown; points into the item's own fields
    SharedTexture texture;                  // the item's picture

protected:
    // Loads the picture and attaches it without resetting the texture rectangle: a shape that had no texture
    // and no rectangle then shows the whole picture.
    void showTexture(const std::string& fileName);
};
