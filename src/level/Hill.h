#pragma once

#include "sprites/SizeableItem.h"

// Scenery: a hill behind the ground, only drawn; comes small or big.
class Hill final : public SizeableItem {
public:
    void setItemSize(int size) override;
};
