#pragma once

class MySprite;

// The one contact test of the game: do the world collision boxes of two sprites touch or overlap?
class Collision {
public:
    // Touching edges count as contact; the result does not depend on the argument order.
    static bool checkBoundingBox(const MySprite* a, const MySprite* b);
};
