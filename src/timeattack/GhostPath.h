#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <optional>
#include <vector>

class Pemble;

// Where the hero of a time-attack run was, and how he looked, after every step of the attempt that the world moved
// (paused steps are not steps of the run). The ghost of the best run is drawn from it, and the splits are read
// from it: the step at which the best run first got as far as a point of the level.
class GhostPath {
public:
    struct Frame {
        sf::Vector2f position;  // top-left corner, world pixels
        sf::Vector2f size;      // the hero's size: small, big
        sf::IntRect picture;    // the animation frame on the hero's sheet (a negative width faces left)
        bool visible = true;    // false once he has gone through the castle's door
    };

    static Frame frameOf(const Pemble& hero);

    void clear() { frames.clear(); }
    void add(const Frame& frame) { frames.push_back(frame); }
    // The frame after step `step` of the run (counted from 1); null before the first and after the last.
    const Frame* after(std::uint64_t step) const;
    // The first step (from 1) after which the hero's left edge was at or past `x`; none if he never got there.
    std::optional<std::uint64_t> firstStepReaching(float x) const;
    std::uint64_t steps() const { return frames.size(); }

    std::vector<Frame> frames;
};
