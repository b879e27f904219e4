#pragma once

#include "core/TableTypes.h"

// One size variant of a scenery item or pipe: the picture it shows and the size of its shape. Each class keeps
// its three variants, small, medium and big, in that order.
struct SizeVariant {
    static constexpr int kSmall = 0;
    static constexpr int kMedium = 1;
    static constexpr int kBig = 2;
    static constexpr int kCount = 3;

    const char* fileName;  // null: the class has no such variant
    ShapeSize size;
};
