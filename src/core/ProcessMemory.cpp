#include "core/ProcessMemory.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr const char* kStatus = "/proc/self/status";
// The process's memory summed over all its mappings in one file, cheaper to read than the per-mapping smaps.
constexpr const char* kMappingsSummed = "/proc/self/smaps_rollup";

}  // namespace

std::uint64_t ProcessMemory::residentKilobytes() {
    return kilobytesIn(kStatus, {"VmRSS:"});
}

std::uint64_t ProcessMemory::peakResidentKilobytes() {
    return kilobytesIn(kStatus, {"VmHWM:"});
}

std::uint64_t ProcessMemory::privateKilobytes() {
    return kilobytesIn(kMappingsSummed, {"Private_Clean:", "Private_Dirty:"}) + kilobytesIn(kStatus, {"VmPTE:"});
}

std::uint64_t ProcessMemory::kilobytesIn(const char* file, std::initializer_list<const char*> names) {
    std::ifstream in(file);
    std::string line;
    std::uint64_t sum = 0;
    while (std::getline(in, line)) {
        for (const char* name : names) {
            if (line.rfind(name, 0) == 0) {
                sum += std::strtoull(line.c_str() + std::strlen(name), nullptr, 10);
            }
        }
    }
    return sum;
}
