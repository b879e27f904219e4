/*
 * Applies the hill size variant for the requested size.
 */
#include "level/Hill.h"

#include "level/SizeVariants.h"

void Hill::setItemSize(int size) {
    applyVariant(size, TypeCode::Hill, SizeVariants::kHill);
}
