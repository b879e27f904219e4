/*
 * Steps a flag by hand under the global flagSliding. While that is false the flag rests; while it
 * is true the flag moves down until an update finds it past the foot, which places it at 580,
 * clears the global and starts unlooped music.
 */
#include "items/Flag.h"

#include "audio/AudioManager.h"
#include "core/Globals.h"
#include "level/LevelFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class FlagTest : public ::testing::Test {
protected:
    FlagTest() {
        flag.setPosition(600.f, 500.f);
        silence();
    }

    level_fixture::GraphicsContext graphics;
    ScopedGlobals globals;
    SoundBoard board;
    Flag flag;
};

TEST_F(FlagTest, StaysUpUntilThePoleSendsItDown) {
    EXPECT_FALSE(flag.collidable);
    EXPECT_EQ(flag.typeCode, TypeCode::Flag);

    flag.update(0.5f);

    EXPECT_EQ(flag.getPosition(), sf::Vector2f(600.f, 500.f));
}

TEST_F(FlagTest, SlidesToTheFootOfThePoleAndStartsTheFanfareOnce) {
    flagSliding = true;

    flag.update(0.1f);
    // Each 0.1 s step adds 33: 500, 533, 566, 599.
    EXPECT_FLOAT_EQ(flag.getPosition().y, 533.f);  // 330 px/s
    flag.update(0.1f);
    flag.update(0.1f);
    EXPECT_FLOAT_EQ(flag.getPosition().y, 599.f);  // one step past the foot
    EXPECT_FALSE(musicPlaying());

    flag.update(0.1f);
    EXPECT_EQ(flag.getPosition(), sf::Vector2f(600.f, 580.f));
    EXPECT_FALSE(flagSliding);
    EXPECT_EQ(flag.velocity, sf::Vector2f(0.f, 0.f));
    EXPECT_TRUE(musicPlaying());
    EXPECT_FALSE(musicLooping());

    // With the music stopped, a second start would show.
    AudioManager::stopAllMusic();
    flag.update(0.1f);
    EXPECT_EQ(flag.getPosition().y, 580.f);
    EXPECT_FALSE(musicPlaying());
}

}  // namespace
