/*
 * Splits the word at each '+' and adds up the parts, each a power-of-two division with at most one
 * dot or 't' after it. One bad part rejects the whole word.
 */
#include "NoteLength.h"

#include <cctype>

namespace {
constexpr double kBeatsPerWhole = 4.0;
constexpr double kDotFactor = 1.5;
constexpr double kTripletFactor = 2.0 / 3.0;
constexpr int kShortestDivision = 64;

bool parseOne(const std::string& part, double& beats) {
    std::size_t pos = 0;
    int division = 0;
    while (pos < part.size() && std::isdigit(static_cast<unsigned char>(part[pos]))) {
        division = division * 10 + (part[pos] - '0');
        // Checked at each digit, so a long run of digits cannot overflow the int.
        if (division > kShortestDivision) {
            return false;
        }
        ++pos;
    }
    // Only the divisions a bar is really split into: a typo like "6" should not become a strange length.
    if (pos == 0 || division == 0 || (division & (division - 1)) != 0) {
        return false;
    }
    // "8" is 0.5 beats, "8." 0.75 and "8t" a third.
    double length = kBeatsPerWhole / division;
    if (pos < part.size() && part[pos] == '.') {
        length *= kDotFactor;
        ++pos;
    } else if (pos < part.size() && part[pos] == 't') {
        length *= kTripletFactor;
        ++pos;
    }
    // Leftover characters, as in "4.." or "8.t", make the part invalid.
    if (pos != part.size()) {
        return false;
    }
    beats = length;
    return true;
}
}  // namespace

bool NoteLength::parse(const std::string& word, double& beats) {
    double total = 0.0;
    std::size_t begin = 0;
    // The <= gives "2+" and the empty word one last empty part, which parseOne rejects. "2+8" adds
    // 2 and 0.5 to make 2.5.
    while (begin <= word.size()) {
        const auto plus = word.find('+', begin);
        const auto end = plus == std::string::npos ? word.size() : plus;
        double part = 0.0;
        if (!parseOne(word.substr(begin, end - begin), part)) {
            return false;
        }
        total += part;
        begin = end + 1;
    }
    beats = total;
    return true;
}
