#include "level/Hill.h"

namespace {
const SizeableItem::Variant kVariants[3] = {
    {"Assets/Sprites/Game Items/Hill/small.png", {165.f, 65.f}},
    {nullptr, {}},
    {"Assets/Sprites/Game Items/Hill/big.png", {275.f, 120.f}},
};
}  // namespace

void Hill::setItemSize(int size) {
    applyVariant(size, TypeCode::Hill, kVariants);
}
