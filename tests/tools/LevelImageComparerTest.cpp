// The level tool's image comparer, which the regenerate test trusts to find any pixel that differs.

#include "LevelImageComparer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LevelImageComparerTest, FindsTheFirstDifferingPixelAndSizeChanges) {
    sf::Image expected;
    expected.create(3, 2, sf::Color::Transparent);
    sf::Image actual = expected;
    std::string difference;
    EXPECT_TRUE(LevelImageComparer::equal(expected, actual, difference));

    // Black with alpha 0 is not black to the game's loader, so alpha alone must count as a difference.
    actual.setPixel(2, 1, sf::Color(0, 0, 0, 0));
    actual.setPixel(1, 1, sf::Color(0, 0, 0, 1));
    EXPECT_FALSE(LevelImageComparer::equal(expected, actual, difference));
    EXPECT_EQ(difference, "pixel (1, 1) is (0, 0, 0, 1), expected (0, 0, 0, 0)");

    sf::Image wider;
    wider.create(4, 2, sf::Color::Transparent);
    EXPECT_FALSE(LevelImageComparer::equal(expected, wider, difference));
    EXPECT_EQ(difference, "sizes differ: 3 x 2 against 4 x 2");
}

}  // namespace
