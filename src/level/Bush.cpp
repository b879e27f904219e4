#include "level/Bush.h"

namespace {
const SizeableItem::Variant kVariants[3] = {
    {"Assets/Sprites/Game Items/Bush/small.png", {109.f, 55.f}},
    {"Assets/Sprites/Game Items/Bush/medium.png", {163.f, 55.f}},
    {"Assets/Sprites/Game Items/Bush/big.png", {219.f, 55.f}},
};
}  // namespace

void Bush::setItemSize(int size) {
    applyVariant(size, TypeCode::Bush, kVariants);
}
