#pragma once

#include <cstdint>
#include <initializer_list>

// What the kernel says this process holds, read from its /proc/self files: the level tool's search reports its peak,
// and the benchmark measures the game's start-up and resets.
class ProcessMemory {
public:
    // The resident set now and its highest so far.
    static std::uint64_t residentKilobytes();
    static std::uint64_t peakResidentKilobytes();

    // Adds up the "Name:   123 kB" lines of the /proc file `file` whose names (with their colon) are listed; 0 when
    // the file cannot be read or names none of them.
    static std::uint64_t kilobytesIn(const char* file, std::initializer_list<const char*> names);
};
