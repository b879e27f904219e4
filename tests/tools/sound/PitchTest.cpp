/*
 * Checks Pitch::parse(), which reads either a note name with its octave, tuned to A4 = 440 Hz, or
 * a plain positive number of hertz. Sharps and flats of the same key agree, as A#3 and Bb3 show.
 */
#include "Pitch.h"

#include <gtest/gtest.h>

namespace {
struct PitchCase {
    const char* word;
    double hertz;
};

TEST(PitchTest, ReadsNoteNamesAndPlainHertz) {
    const PitchCase cases[] = {
        {"A4", 440.0},  {"C4", 261.626},   {"F#5", 739.989}, {"Bb3", 233.082}, {"A#3", 233.082},
        {"C0", 16.352}, {"B9", 15804.266}, {"1500", 1500.0}, {"27.5", 27.5},
    };
    for (const PitchCase& c : cases) {
        double hertz = 0.0;
        EXPECT_TRUE(Pitch::parse(c.word, hertz)) << c.word;
        EXPECT_NEAR(hertz, c.hertz, 0.01) << c.word;
    }
}

TEST(PitchTest, RefusesWordsThatAreNeitherNotesNorFrequencies) {
    for (const char* word : {"", "H4", "C", "C#", "C10", "C4x", "Cb", "-5", "0", "440Hz", "r"}) {
        // Preset so that a refusal which still writes its output is noticed.
        double hertz = 123.0;
        EXPECT_FALSE(Pitch::parse(word, hertz)) << word;
        EXPECT_EQ(hertz, 123.0) << word;
    }
}
}  // namespace
