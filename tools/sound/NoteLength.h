#pragma once

#include <string>

// Reads how long a written note lasts, in beats (a quarter note is one beat): "4" a quarter, "8" an eighth,
// "2." a dotted half, "8t" an eighth of a triplet, "2+8" a half tied to an eighth.
class NoteLength final {
public:
    // Returns false and leaves `beats` alone when the word is not a note length.
    static bool parse(const std::string& word, double& beats);
};
