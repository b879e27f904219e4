/*
 * Tries a word as a note name first and as a plain number of hertz otherwise. The first letter
 * decides: a word that starts with A to G, in either case, is never retried as a number.
 */
#include "Pitch.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {
constexpr double kTuningHertz = 440.0;  // A4, the note everything else is tuned from
constexpr int kTuningNote = 57;         // A4 counted in semitones from C0
constexpr double kSemitonesPerOctave = 12.0;
constexpr int kLowestOctave = 0;
constexpr int kHighestOctave = 9;
// Semitones above C of the natural notes A to G.
constexpr int kNaturalOffsets[] = {9, 11, 0, 2, 4, 5, 7};
}  // namespace

bool Pitch::parse(const std::string& word, double& hertz) {
    if (word.empty()) {
        return false;
    }
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    if (letter >= 'A' && letter <= 'G') {
        int semitone = kNaturalOffsets[letter - 'A'];
        std::size_t pos = 1;
        if (pos < word.size() && (word[pos] == '#' || word[pos] == 'b')) {
            semitone += word[pos] == '#' ? 1 : -1;
            ++pos;
        }
        if (pos + 1 != word.size() || !std::isdigit(static_cast<unsigned char>(word[pos]))) {
            return false;
        }
        const int octave = word[pos] - '0';
        if (octave < kLowestOctave || octave > kHighestOctave) {
            return false;
        }
        // A4 gives 4 * 12 + 9 = 57, an exponent of 0 and so 440 Hz; F#5 gives 5 * 12 + 6 = 66,
        // nine semitones higher, about 740 Hz.
        const int note = octave * static_cast<int>(kSemitonesPerOctave) + semitone;
        hertz = kTuningHertz * std::pow(2.0, (note - kTuningNote) / kSemitonesPerOctave);
        return true;
    }
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    // The comparison is negated so that NaN, which strtod accepts as a word, is refused as well.
    if (end != word.c_str() + word.size() || !(value > 0.0)) {
        return false;
    }
    hertz = value;
    return true;
}
