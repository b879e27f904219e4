#pragma once

#include "sprites/SizeableItem.h"

// A solid pipe in three heights: the hero lands on its top or is pushed out sideways.
class Pipe final : public SizeableItem {
public:
    Pipe();
    void setItemSize(int size) override;
    void collisionResponse(MySprite* other, float dt) override;
};
