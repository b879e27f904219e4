#pragma once

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <limits>

// Where something drawn stood as the last simulation step began. The display's frames seldom fall on whole steps (a
// 144 Hz frame holds one step, then two): a frame drawn between two steps shows each moving thing that part of the
// way from where the last step took it to where it left it, so that motion looks even at any refresh rate. Only the
// drawing reads it; the rules never see a drawn position.
class StepStart {
public:
    // Nothing moves this far in one step by its speed (the fastest, a long fall, covers about 8 pixels): a longer
    // move is a jump (a new life, a change of size, a block opening for its power-up) and is drawn where it lands.
    static constexpr float kLongestStepMove = 24.f;
    // `through` for the whole step: everything where the last step left it, as a frame that falls on a step shows it.
    static constexpr float kWholeStep = 1.f;

    // Where it stands as the step begins, before any rule has moved it.
    void note(sf::Vector2f now);
    // It was put somewhere new (a reset, a new life): until the next step it is drawn where it stands.
    void forget();
    // Where to draw what stands at `now`, `through` the last step (0 where the step began, 1 where it ended): where
    // it stands, unless it was noted as the last step began and has moved less than a jump since.
    sf::Vector2f drawn(sf::Vector2f now, float through) const;

private:
    static constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

    sf::Vector2f position;
    std::uint64_t step = kNever;  // the step it was noted at (`stepsBegun` then)
};
