#include "sprites/Animation.h"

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
