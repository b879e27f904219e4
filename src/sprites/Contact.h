#pragma once

class MySprite;

// The sides of a touch between a moving sprite and a solid item, worked out once from their positions for every
// responder: the blocks, the pipes and the enemy manager's bump rule. The collision test says that two sprites
// touch; these rules say how. Each caller passes its own line, the fraction of a height that decides the side.
class Contact {
public:
    // How far clear of a solid item's side a sprite is put when it walks into it: the blocks and the pipes alike.
    static constexpr float kSideGap = 2.f;

    // The mover lands on the item: the item's top lies at or below `landingLine` of the mover's height, measured
    // from the mover's top, and the mover is not rising. Compared in double precision, so a sprite standing
    // exactly on the line lands.
    static bool landsOnTop(const MySprite& mover, const MySprite& item, double landingLine);
    // The mover hits the item from below: it is rising or still, its top lies at or below `bumpLine` of the item's
    // height, and the two overlap sideways (touching edges do not count).
    static bool hitFromBelow(const MySprite& mover, const MySprite& item, double bumpLine);

    // Stands the mover on the item's top and stops its fall; a mover that was in the air also stops walking.
    static void land(MySprite& mover, const MySprite& item);
    // Puts the mover `gap` pixels clear of the item's side: the right side when the mover's right edge is at or
    // past the item's middle, else the left.
    static void pushOutSideways(MySprite& mover, const MySprite& item, float gap);
};
