/*
 * Checks the level an Envelope gives at a time since the note began, for a gate that says when the
 * note is let go, including notes let go early and phases of zero length.
 */
#include "Envelope.h"

#include <gtest/gtest.h>

namespace {
// Attack 0.1 s, decay 0.2 s, sustain level 0.5, release 0.4 s.
const Envelope kShape(0.1, 0.2, 0.5, 0.4);

TEST(EnvelopeTest, RisesFallsToSustainAndFadesAfterLetGo) {
    constexpr double gate = 1.0;
    EXPECT_DOUBLE_EQ(kShape.level(-0.01, gate), 0.0);
    EXPECT_DOUBLE_EQ(kShape.level(0.0, gate), 0.0);
    EXPECT_DOUBLE_EQ(kShape.level(0.05, gate), 0.5);
    EXPECT_DOUBLE_EQ(kShape.level(0.1, gate), 1.0);
    // Half-way through the decay from 1 to 0.5.
    EXPECT_DOUBLE_EQ(kShape.level(0.2, gate), 0.75);
    EXPECT_DOUBLE_EQ(kShape.level(0.6, gate), 0.5);
    EXPECT_DOUBLE_EQ(kShape.level(1.2, gate), 0.25);
    EXPECT_NEAR(kShape.level(1.4, gate), 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(kShape.level(5.0, gate), 0.0);
}

TEST(EnvelopeTest, ShortNoteFadesFromWhereItWasLetGoWithoutJumping) {
    // Let go half-way up the attack: the fade starts at 0.5, not at the sustain level or full level.
    constexpr double gate = 0.05;
    EXPECT_DOUBLE_EQ(kShape.level(0.05, gate), 0.5);
    EXPECT_DOUBLE_EQ(kShape.level(0.25, gate), 0.25);
    EXPECT_NEAR(kShape.level(0.45, gate), 0.0, 1e-12);
}

TEST(EnvelopeTest, ZeroReleaseStopsAtLetGo) {
    const Envelope abrupt(0.0, 0.0, 1.0, 0.0);
    EXPECT_DOUBLE_EQ(abrupt.level(0.5, 1.0), 1.0);
    // The moment of letting go already belongs to the release.
    EXPECT_DOUBLE_EQ(abrupt.level(1.0, 1.0), 0.0);
}
}  // namespace
