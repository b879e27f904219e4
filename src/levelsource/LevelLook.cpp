/*
 * Translates looks to source words and back through one table, so writing and parsing agree.
 */
#include "levelsource/LevelLook.h"

namespace {

struct LookWord {
    LevelLook look;
    const char* word;
};

constexpr LookWord kLookWords[] = {
    {LevelLook::Day, "day"},
    {LevelLook::Dusk, "dusk"},
    {LevelLook::Night, "night"},
};

}  // namespace

const char* lookWord(LevelLook look) {
    for (const LookWord& each : kLookWords) {
        if (each.look == look) {
            return each.word;
        }
    }
    // Reached only by a look without a row; the first row, "day", is the fallback.
    return kLookWords[0].word;
}

std::optional<LevelLook> lookNamed(const std::string& word) {
    for (const LookWord& each : kLookWords) {
        if (word == each.word) {
            return each.look;
        }
    }
    return std::nullopt;
}
