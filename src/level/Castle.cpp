#include "level/Castle.h"

namespace {
const SizeableItem::Variant kVariants[3] = {
    {"Assets/Sprites/Game Items/Castle/small.png", {275.f, 275.f}},
    {nullptr, {}},
    {"Assets/Sprites/Game Items/Castle/big.png", {457.f, 448.f}},
};
}  // namespace

void Castle::setItemSize(int size) {
    applyVariant(size, TypeCode::Castle, kVariants);
}
