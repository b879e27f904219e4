#include "level/Cloud.h"

namespace {
const SizeableItem::Variant kVariants[3] = {
    {"Assets/Sprites/Game Items/Cloud/small.png", {110.f, 83.f}},
    {"Assets/Sprites/Game Items/Cloud/medium.png", {164.f, 83.f}},
    {"Assets/Sprites/Game Items/Cloud/big.png", {220.f, 83.f}},
};
}  // namespace

void Cloud::setItemSize(int size) {
    applyVariant(size, TypeCode::Cloud, kVariants);
}
