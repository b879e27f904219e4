/*
 * Sizes a bush by handing its type code and variant table to the shared applyVariant.
 */
#include "level/Bush.h"

#include "level/SizeVariants.h"

void Bush::setItemSize(int size) {
    applyVariant(size, TypeCode::Bush, SizeVariants::kBush);
}
