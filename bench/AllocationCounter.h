#pragma once

#include <cstdint>

// Counts the allocations made on the calling thread through the global operator new, which the game's memory
// replaces. The audio library allocates on threads of its own; those are not the game's frame and are not counted.
class AllocationCounter {
public:
    static std::uint64_t count();
};
