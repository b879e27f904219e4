#pragma once

#include <string>

// Turns the pitch words of a recipe into frequencies: note names on the equal-tempered scale ("A4" is 440 Hz,
// "F#5", "Bb3") or a plain number of hertz for sweeps that do not sit on a note.
class Pitch final {
public:
    // Returns false and leaves `hertz` alone when the word is neither a note name nor a positive number.
    static bool parse(const std::string& word, double& hertz);
};
