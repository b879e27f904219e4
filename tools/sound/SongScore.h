#pragma once

#include "Composition.h"

#include <string>

// Reads one piece of music written as patterns of notes, one line per voice, and played in a given order.
//
//   song LevelTheme                 # writes LevelTheme.ogg
//   tempo 150                       # quarter notes a minute
//   meter 4                         # beats in a bar; patterns must fill whole bars
//   loop                            # the piece repeats, so it must start and end silent
//   instrument lead pulse duty=0.25 adsr=0.005,0.08,0.6,0.04
//   drum K triangle pitch=150,45,0.06 length=0.08   # the same drum name twice layers two voices
//   pattern A
//   lead: | D5 8 F#5 8 A5 4 r 2 |   # note and length; "r" rests; "|" must fall on a bar line
//   drums: ( K 8 r 8 ) x4            # drum names instead of notes; "( ... ) xN" repeats
//   end
//   play A A
class SongScore final {
public:
    // Throws RecipeError, naming the line, on anything it cannot read.
    static Composition read(const std::string& text, const std::string& source);
};
