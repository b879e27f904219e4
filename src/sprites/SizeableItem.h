#pragma once

#include "sprites/GameItems.h"
#include "sprites/SizeVariant.h"

// A level item that comes in size variants (scenery and pipes); the level loader picks the variant once.
class SizeableItem : public GameItems {
public:
    static constexpr int kSmall = SizeVariant::kSmall;
    static constexpr int kMedium = SizeVariant::kMedium;
    static constexpr int kBig = SizeVariant::kBig;

    virtual void setItemSize(int size) = 0;
    // Scenery and pipes never change once placed.
    Stepping stepping() const override { return Stepping::Still; }

    int itemSize = kSmall;

protected:
    // The shared steps of every variant choice: record the size and kind, then load the variant's picture and
    // size the shape, or leave the shape empty when the class has no such variant.
    void applyVariant(int size, int code, const SizeVariant (&variants)[SizeVariant::kCount]);
};
