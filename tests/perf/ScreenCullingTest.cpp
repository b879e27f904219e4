/*
 * Checks which shapes may be skipped because no part of them can be seen. Each table row places a
 * rectangle in world coordinates against one scrolled camera and gives the expected answer; a
 * second test turns and mirrors the camera, where even a far shape must not be skipped. The tests
 * share one render target, which keeps the last view set on it, so each sets its own view before
 * asking.
 */
#include "sprites/ScreenCulling.h"

#include <gtest/gtest.h>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

namespace {

constexpr unsigned kTargetWidth = 200;
constexpr unsigned kTargetHeight = 100;
// The camera looks at x 1000 to 1200, y 0 to 100, as the main game's view does after scrolling right.
const sf::FloatRect kCamera(1000.f, 0.f, 200.f, 100.f);

struct Case {
    const char* what;
    sf::FloatRect shape;  // position and size
    bool offScreen;
};

// One target for every case: creating a drawing context is slow on a virtual display.
sf::RenderTexture& sharedTarget() {
    static sf::RenderTexture target;
    // Width 0 marks a target not yet created. EXPECT is used because ASSERT returns void and would
    // not compile in a function that returns a reference.
    if (target.getSize().x == 0) {
        EXPECT_TRUE(target.create(kTargetWidth, kTargetHeight));
    }
    return target;
}

class ScreenCullingTest : public ::testing::TestWithParam<Case> {};

TEST_P(ScreenCullingTest, SkipsOnlyWhatCannotShow) {
    sf::RenderTexture& target = sharedTarget();
    target.setView(sf::View(kCamera));
    sf::RectangleShape shape({GetParam().shape.width, GetParam().shape.height});
    shape.setPosition(GetParam().shape.left, GetParam().shape.top);
    EXPECT_EQ(ScreenCulling::whollyOffScreen(target, shape), GetParam().offScreen) << GetParam().what;
}

// Touching an edge counts as visible: 945 + 55 = 1000 is exactly the view's left edge, so the
// answer is false. A gap of one unit is enough for true: 1201 against the right edge at 1200.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ScreenCullingTest,
    ::testing::Values(Case{"inside", {1050.f, 20.f, 55.f, 55.f}, false},
                      Case{"larger than the view", {0.f, 0.f, 11637.f, 768.f}, false},
                      Case{"sticks in from the left", {960.f, 20.f, 55.f, 55.f}, false},
                      Case{"sticks in from the right", {1190.f, 20.f, 55.f, 55.f}, false},
                      Case{"sticks in from below", {1050.f, 90.f, 55.f, 55.f}, false},
                      Case{"right edge on the view's left edge", {945.f, 20.f, 55.f, 55.f}, false},
                      Case{"left edge on the view's right edge", {1200.f, 20.f, 55.f, 55.f}, false},
                      Case{"wholly left (the start of the level)", {100.f, 20.f, 55.f, 55.f}, true},
                      Case{"wholly right", {1201.f, 20.f, 55.f, 55.f}, true},
                      Case{"wholly above", {1050.f, -60.f, 55.f, 55.f}, true},
                      Case{"wholly below", {1050.f, 101.f, 55.f, 55.f}, true}));

TEST(ScreenCulling, RotatedOrMirroredViewNeverSkips) {
    sf::RenderTexture& target = sharedTarget();
    sf::RectangleShape farAway({55.f, 55.f});
    farAway.setPosition(100.f, 20.f);

    // Turned about its centre (1100, 50), the view covers x 1050 to 1150. The shape at 100 to 155
    // is still outside, so false comes from the rotation, not from overlap.
    sf::View rotated(kCamera);
    rotated.setRotation(90.f);
    target.setView(rotated);
    EXPECT_FALSE(ScreenCulling::whollyOffScreen(target, farAway));

    sf::View mirrored(kCamera);
    mirrored.setSize(-kCamera.width, kCamera.height);
    target.setView(mirrored);
    EXPECT_FALSE(ScreenCulling::whollyOffScreen(target, farAway));
}

}  // namespace
