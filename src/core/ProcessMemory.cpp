/*
 * Picks memory figures out of text files made of "Name: number kB" lines. Both resident queries go
 * through kilobytesIn(), which reads the file afresh at each call, adds up the lines that start
 * with a given name and leaves the number to figureOf().
 */
#include "core/ProcessMemory.h"

#include "core/TextReader.h"

#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr const char* kStatus = "/proc/self/status";
constexpr const char* kUnit = " kB";  // every figure of these files ends in it

// The figure of a line's field, "   123 kB"; 0 for a field that is not one.
std::uint64_t figureOf(const std::string& field) {
    std::string number = TextReader::trim(field);
    // wholeNumber() accepts digits only, so the unit must go first: "   123 kB" is trimmed to "123
    // kB" and cut here to "123".
    if (number.size() >= std::strlen(kUnit) &&
        number.compare(number.size() - std::strlen(kUnit), std::string::npos, kUnit) == 0) {
        number.resize(number.size() - std::strlen(kUnit));
    }
    std::uint64_t figure = 0;
    return TextReader::wholeNumber(number, figure) ? figure : 0;
}

}  // namespace

std::uint64_t ProcessMemory::residentKilobytes() {
    return kilobytesIn(kStatus, {"VmRSS:"});
}

std::uint64_t ProcessMemory::peakResidentKilobytes() {
    return kilobytesIn(kStatus, {"VmHWM:"});
}

std::uint64_t ProcessMemory::kilobytesIn(const char* file, std::initializer_list<const char*> names) {
    std::ifstream in(file);
    std::string line;
    std::uint64_t sum = 0;
    while (std::getline(in, line)) {
        for (const char* name : names) {
            // Searching backwards from position 0 can match only at the start of the line.
            if (line.rfind(name, 0) == 0) {
                sum += figureOf(line.substr(std::strlen(name)));
            }
        }
    }
    return sum;
}
