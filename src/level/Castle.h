#pragma once

#include "sprites/SizeableItem.h"

// The castle at the end of the level, into which the hero walks; only drawn.
class Castle final : public SizeableItem {
public:
    void setItemSize(int size) override;
};
