#pragma once

#include <SFML/Graphics/Rect.hpp>

#include <cstdint>
#include <vector>

// A strip of texture rectangles stepped by elapsed time. A sprite owns its animations and copies the current
// rectangle into its shape; switching pictures is only a change of which animation the sprite shows.
class Animation {
public:
    void addFrame(sf::IntRect rect);
    void setFrameTime(float seconds);
    // Advances at most one frame per call; time beyond the frame time is dropped, not carried over.
    void animate(float dt);
    // Exactly what `times` calls of animate(dt) do, in a time that does not grow with `times`: from the start of
    // a frame the same sums repeat, so whole frames are counted instead of stepped.
    void animateRepeatedly(float dt, std::uint64_t times);
    // The current frame, mirrored left-to-right when `mirrored` is set (a negative width draws mirrored).
    sf::IntRect getCurrentFrame();
    void reset();
    void setMirrored(bool value);
    bool isMirrored() const;
    void setLooping(bool value);

    std::vector<sf::IntRect> frames;  // in play order, texture pixels
    sf::IntRect frame;                // last rectangle produced by getCurrentFrame
    int currentFrame = 0;
    float frameTime = 0.f;  // seconds each frame is shown
    bool mirrored = false;
    bool looping = true;  // when clear, the animation stays on its last frame
    bool playing = true;
    float elapsedTime = 0.f;  // seconds spent on the current frame
};
