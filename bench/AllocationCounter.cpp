/*
 * Passes on the calling thread's allocation count, which GameMemory keeps.
 */
#include "AllocationCounter.h"

#include "core/GameMemory.h"

std::uint64_t AllocationCounter::count() {
    return GameMemory::allocationsOnThisThread();
}
