/*
 * Keeps no sizes here: applyVariant gets the cloud's table along with the requested size.
 */
#include "level/Cloud.h"

#include "level/SizeVariants.h"

void Cloud::setItemSize(int size) {
    applyVariant(size, TypeCode::Cloud, SizeVariants::kCloud);
}
