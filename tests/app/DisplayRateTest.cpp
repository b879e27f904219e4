// The display's refresh rate from a video mode's timings, as the X server reports them.

#include "app/DisplayRate.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One video mode as the display reports it, and the rate expected from it.
struct ModeCase {
    const char* name;
    unsigned long dotClock;  // Hz
    unsigned lineTotal;
    unsigned frameTotal;
    // Each pass draws half the lines, so the rate doubles: 74250000 / (2200 * 1125) is 30,
    // expected as 60.
    bool interlaced;
    // Each line is drawn twice, so the rate halves: 25175000 / (800 * 262) is about 120.11,
    // expected as 60.055.
    bool doubleScan;
    // 0 where the clock or a total is zero and no rate can be worked out.
    double hertz;
    friend void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }
};

class ModeRate : public testing::TestWithParam<ModeCase> {};

// For FullHdAt60 the sum is 148500000 / (2200 * 1125) = 60. The tolerance of 0.005 allows for the
// rounded figures in the table yet still tells 59.94 from 60.
TEST_P(ModeRate, IsTheDotClockOverTheFramesPixels) {
    const ModeCase& c = GetParam();
    EXPECT_NEAR(DisplayRate::ofMode(c.dotClock, c.lineTotal, c.frameTotal, c.interlaced, c.doubleScan), c.hertz, 0.005);
}

// Common monitor timings; a virtual display reports zeros, which say nothing.
INSTANTIATE_TEST_SUITE_P(Timings, ModeRate,
                         testing::Values(ModeCase{"FullHdAt60", 148500000, 2200, 1125, false, false, 60.0},
                                         ModeCase{"FullHdAt5994", 148351648, 2200, 1125, false, false, 59.94},
                                         ModeCase{"XgaAt75", 78750000, 1312, 800, false, false, 75.029},
                                         ModeCase{"FullHdAt144", 325080000, 2080, 1085, false, false, 144.045},
                                         ModeCase{"QhdAt165", 645000000, 2720, 1437, false, false, 165.02},
                                         ModeCase{"InterlacedFullHd", 74250000, 2200, 1125, true, false, 60.0},
                                         ModeCase{"DoubleScanned", 25175000, 800, 262, false, true, 60.055},
                                         ModeCase{"VirtualDisplayZeros", 0, 0, 0, false, false, 0.0},
                                         ModeCase{"NoLineTotal", 148500000, 0, 1125, false, false, 0.0},
                                         ModeCase{"NoFrameTotal", 148500000, 2200, 0, false, false, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
