#pragma once

#include "sprites/GameItems.h"

// A level item that comes in size variants (scenery and pipes); the level loader picks the variant once.
class SizeableItem : public GameItems {
public:
    static constexpr int kSmall = 0;
    static constexpr int kMedium = 1;
    static constexpr int kBig = 2;

    virtual void setItemSize(int size) = 0;

    // One size variant of a class: its picture and the size of its shape.
    struct Variant {
        const char* fileName;  // null: no such variant
        sf::Vector2f size;
    };

    int itemSize = kSmall;

protected:
    // The shared steps of every variant choice: record the size and kind, then load the variant's picture and
    // size the shape, or leave the shape empty when the class has no such variant.
    void applyVariant(int size, int code, const Variant (&variants)[3]);
};
