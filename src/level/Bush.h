#pragma once

#include "sprites/SizeableItem.h"

// Scenery: a bush on the ground, only drawn.
class Bush final : public SizeableItem {
public:
    void setItemSize(int size) override;
};
