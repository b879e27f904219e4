/*
 * Compares two images by size and then pixel by pixel, stopping at the first mismatch and putting
 * it into words for the caller.
 */
#include "LevelImageComparer.h"

namespace {

// Prints the channels as numbers, since to_string takes the 8-bit values as integers: opaque red
// reads "(255, 0, 0, 255)".
std::string describe(const sf::Color& colour) {
    return "(" + std::to_string(colour.r) + ", " + std::to_string(colour.g) + ", " + std::to_string(colour.b) + ", " +
           std::to_string(colour.a) + ")";
}

}  // namespace

bool LevelImageComparer::equal(const sf::Image& expected, const sf::Image& actual, std::string& difference) {
    const auto size = expected.getSize();
    // Sizes are settled first because getPixel does not check its coordinates, and the loops below
    // read both images within the expected one's bounds.
    if (size != actual.getSize()) {
        difference = "sizes differ: " + std::to_string(size.x) + " x " + std::to_string(size.y) + " against " +
                     std::to_string(actual.getSize().x) + " x " + std::to_string(actual.getSize().y);
        return false;
    }
    // Row by row, so the first difference reported is the first one the game's loader would meet.
    for (unsigned y = 0; y < size.y; ++y) {
        for (unsigned x = 0; x < size.x; ++x) {
            const auto want = expected.getPixel(x, y);
            const auto got = actual.getPixel(x, y);
            if (want != got) {
                difference = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + describe(got) +
                             ", expected " + describe(want);
                return false;
            }
        }
    }
    return true;
}
