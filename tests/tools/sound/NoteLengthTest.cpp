/*
 * Checks NoteLength::parse(), which turns a length word into beats. A 4 is one beat, a dot adds
 * half, a t leaves two thirds and + ties lengths together, so 1+1+4. is 4 + 4 + 1.5 = 9.5.
 */
#include "NoteLength.h"

#include <gtest/gtest.h>

namespace {
struct LengthCase {
    const char* word;
    double beats;
};

TEST(NoteLengthTest, CountsBeatsOfPlainDottedTripletAndTiedNotes) {
    const LengthCase cases[] = {
        {"1", 4.0},  {"2", 2.0},  {"4", 1.0},        {"8", 0.5},        {"16", 0.25}, {"64", 0.0625},
        {"2.", 3.0}, {"4.", 1.5}, {"8t", 1.0 / 3.0}, {"4t", 2.0 / 3.0}, {"2+8", 2.5}, {"1+1+4.", 9.5},
    };
    for (const LengthCase& c : cases) {
        double beats = 0.0;
        EXPECT_TRUE(NoteLength::parse(c.word, beats)) << c.word;
        EXPECT_DOUBLE_EQ(beats, c.beats) << c.word;
    }
}

TEST(NoteLengthTest, RefusesLengthsThatAreNotWholeDivisionsOfABar) {
    for (const char* word : {"", "0", "3", "6", "128", "4..", "4.t", "4x", "+4", "4+", "q", "C4"}) {
        // A refused word must leave the caller's value as it was.
        double beats = 7.0;
        EXPECT_FALSE(NoteLength::parse(word, beats)) << word;
        EXPECT_EQ(beats, 7.0) << word;
    }
}
}  // namespace
