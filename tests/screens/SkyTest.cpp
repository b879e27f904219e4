// The main game copies its sky onto the screen instead of blending it: the same picture only while every sky
// picture is opaque.

#include "screens/MainGame.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

namespace {

const char* const kSkies[] = {MainGame::kSkyFile, MainGame::kDuskSkyFile, MainGame::kNightSkyFile};

TEST(Sky, EverySkyPictureIsOpaque) {
    for (const char* file : kSkies) {
        SCOPED_TRACE(file);
        sf::Image sky;
        ASSERT_TRUE(sky.loadFromFile(file));
        ASSERT_GT(sky.getSize().x * sky.getSize().y, 0u);
        int seeThrough = 0;
        for (unsigned y = 0; y < sky.getSize().y; ++y) {
            for (unsigned x = 0; x < sky.getSize().x; ++x) {
                seeThrough += sky.getPixel(x, y).a != 255 ? 1 : 0;
            }
        }
        EXPECT_EQ(seeThrough, 0);
    }
}

}  // namespace
