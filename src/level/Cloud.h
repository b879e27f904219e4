#pragma once

#include "sprites/SizeableItem.h"

// Scenery: a cloud in the sky, only drawn.
class Cloud final : public SizeableItem {
public:
    void setItemSize(int size) override;
};
