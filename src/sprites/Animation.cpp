#include "sprites/Animation.h"

#include <algorithm>

void Animation::addFrame(sf::IntRect rect) {
    frames.push_back(rect);
}

void Animation::setFrameTime(float seconds) {
    frameTime = seconds;
}

void Animation::animate(float dt) {
    if (!playing) {
        return;
    }
    elapsedTime += dt;
    if (elapsedTime >= frameTime) {
        ++currentFrame;
        if (currentFrame >= static_cast<int>(frames.size())) {
            currentFrame = looping ? 0 : static_cast<int>(frames.size()) - 1;
        }
        elapsedTime = 0.f;
    }
}

void Animation::animateRepeatedly(float dt, std::uint64_t times) {
    const auto frameCount = static_cast<std::int64_t>(frames.size());
    // Counting is only sure when a call always adds the same positive time and each frame ends after some calls.
    const bool countable = playing && dt > 0.f && frameTime > 0.f && frameCount > 0;
    if (countable && times > 0) {
        // Step until the frame has just begun (and the frame number is a valid one), then count whole frames.
        while (times > 0 && (elapsedTime != 0.f || currentFrame < 0 || currentFrame >= frameCount)) {
            animate(dt);
            --times;
        }
        std::uint64_t callsPerFrame = 0;
        for (float sum = 0.f; sum < frameTime; sum += dt) {
            ++callsPerFrame;
        }
        const std::uint64_t wholeFrames = times / callsPerFrame;
        times -= wholeFrames * callsPerFrame;
        if (looping) {
            currentFrame = static_cast<int>((currentFrame + wholeFrames % static_cast<std::uint64_t>(frameCount)) %
                                            static_cast<std::uint64_t>(frameCount));
        } else {
            const std::uint64_t left = static_cast<std::uint64_t>(frameCount - 1 - currentFrame);
            currentFrame += static_cast<int>(std::min(wholeFrames, left));
        }
    }
    for (; times > 0; --times) {
        animate(dt);
    }
}

sf::IntRect Animation::getCurrentFrame() {
    if (currentFrame < 0 || currentFrame >= static_cast<int>(frames.size())) {
        return frame;  // nothing to show yet; never read outside the list
    }
    frame = frames[currentFrame];
    if (mirrored) {
        frame.left += frame.width;
        frame.width = -frame.width;
    }
    return frame;
}

void Animation::reset() {
    currentFrame = 0;
    elapsedTime = 0.f;
}

void Animation::setMirrored(bool value) {
    mirrored = value;
}

bool Animation::isMirrored() const {
    return mirrored;
}

void Animation::setLooping(bool value) {
    looping = value;
}
