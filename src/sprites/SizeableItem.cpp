#include "sprites/SizeableItem.h"

void SizeableItem::applyVariant(int size, int code, const SizeVariant (&variants)[SizeVariant::kCount]) {
    itemSize = size;
    typeCode = code;
    if (size >= kSmall && size <= kBig && variants[size].fileName != nullptr) {
        texture = TextureCache::load(variants[size].fileName);
        setSize(toVector(variants[size].size));
    }
    // Attached in every case, like a load that failed: an unknown variant keeps its empty 0 by 0 shape.
    setTexture(texture.get(), false);
}
