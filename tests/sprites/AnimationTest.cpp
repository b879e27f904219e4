/*
 * Checks how an animation turns elapsed time into a frame index and a texture rectangle. Each
 * animate() call adds its time and, once the frame time is reached, moves on by one frame and sets
 * the elapsed time back to zero; at the end of the strip the looping flag decides between wrapping
 * and staying. getCurrentFrame() then builds the rectangle from the stored frame and the mirror
 * flag. The last test holds animateRepeatedly() to the same result as a loop of single calls.
 */
#include "sprites/Animation.h"

#include <gtest/gtest.h>

namespace {

const sf::IntRect kFirst(0, 0, 16, 16);
const sf::IntRect kSecond(16, 0, 16, 16);
// A quarter is exact in binary, so one call with it meets the frame time exactly; a tenth is not,
// which is why sums of it are compared with a tolerance.
constexpr float kQuarter = 0.25f;
constexpr float kTenth = 0.1f;

Animation twoFrames() {
    Animation animation;
    animation.addFrame(kFirst);
    animation.addFrame(kSecond);
    animation.setFrameTime(kQuarter);
    return animation;
}

// Frames lie side by side, 16 wide: frame 2 starts at x 32. The frame time is kTenth, so one
// animate(kTenth) is one step.
Animation strip(int count, bool looping) {
    Animation animation;
    for (int i = 0; i < count; ++i) {
        animation.addFrame({i * 16, 0, 16, 16});
    }
    animation.setFrameTime(kTenth);
    animation.setLooping(looping);
    return animation;
}

// The defaults matter to the other tests: twoFrames() sets neither looping nor playing and relies
// on both being on.
TEST(Animation, StartsOnTheFirstFrameLoopingAndPlaying) {
    Animation animation;
    EXPECT_TRUE(animation.frames.empty());
    EXPECT_EQ(animation.frame, sf::IntRect(0, 0, 0, 0));
    EXPECT_EQ(animation.currentFrame, 0);
    EXPECT_FLOAT_EQ(animation.frameTime, 0.f);
    EXPECT_FALSE(animation.isMirrored());
    EXPECT_TRUE(animation.looping);
    EXPECT_TRUE(animation.playing);
    EXPECT_FLOAT_EQ(animation.elapsedTime, 0.f);
}

// Two calls add up to 0.2, short of the 0.25 frame time; the third brings 0.3 and steps.
TEST(Animation, StepsWhenTheFrameTimeIsReachedAndDropsTheRest) {
    Animation animation = twoFrames();
    animation.animate(kTenth);
    animation.animate(kTenth);
    EXPECT_EQ(animation.currentFrame, 0);
    EXPECT_NEAR(animation.elapsedTime, 0.2f, 1e-6f);
    EXPECT_EQ(animation.getCurrentFrame(), kFirst);

    animation.animate(kTenth);
    EXPECT_EQ(animation.currentFrame, 1);
    EXPECT_FLOAT_EQ(animation.elapsedTime, 0.f);  // not 0.05: the overshoot is dropped
    EXPECT_EQ(animation.getCurrentFrame(), kSecond);
}

// The comparison includes equality: 0.25 against 0.25 already steps.
TEST(Animation, ExactlyTheFrameTimeSteps) {
    Animation animation = twoFrames();
    animation.animate(kQuarter);
    EXPECT_EQ(animation.currentFrame, 1);
    animation.animate(kQuarter);
    EXPECT_EQ(animation.currentFrame, 0);  // looping: back to the first
}

// Ten seconds would cover a hundred frames of 0.1, yet one call moves only from frame 0 to 1, and
// the surplus is not kept for later calls.
TEST(Animation, StepsAtMostOneFramePerCall) {
    Animation animation = strip(4, true);
    animation.animate(10.f);
    EXPECT_EQ(animation.currentFrame, 1);
    EXPECT_FLOAT_EQ(animation.elapsedTime, 0.f);
}

// With a frame time of zero, an elapsed time of zero already reaches it, so two empty calls go
// from 0 to 2. A single looping frame wraps onto itself.
TEST(Animation, ZeroFrameTimeStepsOnEveryCall) {
    Animation animation = strip(3, true);
    animation.setFrameTime(0.f);
    animation.animate(0.f);
    animation.animate(0.f);
    EXPECT_EQ(animation.currentFrame, 2);

    Animation single = strip(1, true);
    single.setFrameTime(0.f);
    single.animate(0.f);
    EXPECT_EQ(single.currentFrame, 0);
}

// 22 calls on 17 frames: the first 16 reach index 16, whose rectangle starts at x 256, and the
// rest must leave it there.
TEST(Animation, NonLoopingStaysOnItsLastFrame) {
    constexpr int kFrames = 17;
    Animation animation = strip(kFrames, false);
    for (int i = 0; i < kFrames + 5; ++i) {
        animation.animate(kTenth);
    }
    EXPECT_EQ(animation.currentFrame, kFrames - 1);
    EXPECT_EQ(animation.getCurrentFrame(), sf::IntRect((kFrames - 1) * 16, 0, 16, 16));
}

// Time given while not playing is discarded, not saved up, so the animation would not jump when it
// is set playing again.
TEST(Animation, DoesNotStepWhileNotPlaying) {
    Animation animation = twoFrames();
    animation.playing = false;
    animation.animate(1.f);
    EXPECT_EQ(animation.currentFrame, 0);
    EXPECT_FLOAT_EQ(animation.elapsedTime, 0.f);
}

TEST(Animation, MirroringIsAppliedToAFreshCopyEveryTime) {
    Animation animation = twoFrames();
    animation.animate(kQuarter);
    animation.setMirrored(true);
    // A mirrored rectangle starts at the old right edge and has a negative width: 16 + 16 = 32,
    // then 16 back to the left.
    const sf::IntRect mirrored(32, 0, -16, 16);
    EXPECT_EQ(animation.getCurrentFrame(), mirrored);
    EXPECT_EQ(animation.getCurrentFrame(), mirrored);  // never mirrored twice
    EXPECT_EQ(animation.frame, mirrored);
    EXPECT_EQ(animation.frames[1], kSecond);  // the stored frame is untouched

    animation.setMirrored(false);
    EXPECT_EQ(animation.getCurrentFrame(), kSecond);
    EXPECT_EQ(animation.frame, kSecond);
}

TEST(Animation, ResetRestartsButKeepsTheFlags) {
    Animation animation = strip(4, false);
    animation.setMirrored(true);
    animation.animate(kTenth);
    // Half a frame time more leaves the elapsed time above zero, so the reset has both an index
    // and a time to clear.
    animation.animate(kTenth / 2.f);
    ASSERT_EQ(animation.currentFrame, 1);
    ASSERT_GT(animation.elapsedTime, 0.f);

    animation.reset();
    EXPECT_EQ(animation.currentFrame, 0);
    EXPECT_FLOAT_EQ(animation.elapsedTime, 0.f);
    EXPECT_TRUE(animation.isMirrored());
    EXPECT_FALSE(animation.looping);
    EXPECT_TRUE(animation.playing);
    EXPECT_EQ(animation.getCurrentFrame(), sf::IntRect(16, 0, -16, 16));
}

// Counting whole frames must leave exactly what stepping one call at a time leaves, float sums included: from the
// start, part way into a frame, on the last frame of a strip that stops, with no time and with steps longer than a
// frame.
TEST(Animation, AnimateRepeatedlyIsExactlyThatManyCalls) {
    struct Case {
        int frames;
        bool looping;
        float frameTime;
        float dt;
        int callsBefore;  // single calls first, to start part way into a frame
        std::uint64_t times;
    };
    // The rows differ in how calls relate to frames: about 40 calls a frame in the first, 5000
    // calls on a strip that stops after a few dozen in the third, then no time at all, steps of
    // 0.3 over frames of 0.1, a single frame, and zero calls.
    const Case cases[] = {
        {4, true, 1.f / 6.f, 1.f / 240.f, 0, 100000},
        {3, true, 0.2f, 1.f / 240.f, 17, 12345},
        {4, false, 1.f / 24.f, 1.f / 240.f, 3, 5000},
        {2, true, kQuarter, 0.f, 0, 1000},
        {5, true, kTenth, 0.3f, 1, 77},
        {1, true, kTenth, 1.f / 60.f, 0, 999},
        {4, true, 1.f / 6.f, 1.f / 240.f, 0, 0},
    };
    for (const Case& c : cases) {
        Animation stepped = strip(c.frames, c.looping);
        stepped.setFrameTime(c.frameTime);
        for (int i = 0; i < c.callsBefore; ++i) {
            stepped.animate(c.dt);
        }
        // Copied after the lead-in calls, so both animations go on from the same index and the
        // same partly filled time.
        Animation counted = stepped;
        for (std::uint64_t i = 0; i < c.times; ++i) {
            stepped.animate(c.dt);
        }
        counted.animateRepeatedly(c.dt, c.times);
        EXPECT_EQ(counted.currentFrame, stepped.currentFrame) << c.frames << " frames, " << c.times << " calls";
        // Plain equality on floats, with no tolerance: a shortcut such as multiplying the time by
        // the calls could round differently from repeated adding.
        EXPECT_EQ(counted.elapsedTime, stepped.elapsedTime) << c.frames << " frames, " << c.times << " calls";
    }
}

}  // namespace
