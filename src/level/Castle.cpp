/*
 * Passes size on unchanged; only the type code and table make this a castle.
 */
#include "level/Castle.h"

#include "level/SizeVariants.h"

void Castle::setItemSize(int size) {
    applyVariant(size, TypeCode::Castle, SizeVariants::kCastle);
}
