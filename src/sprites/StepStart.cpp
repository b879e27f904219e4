/*
 * Blends from a position noted at a step's start to the present one, provided the note carries the
 * current `stepsBegun`.
 */
#include "sprites/StepStart.h"

#include "core/Globals.h"

#include <algorithm>
#include <cmath>

void StepStart::note(sf::Vector2f now) {
    position = now;
    step = stepsBegun;
}

void StepStart::forget() {
    step = kNever;
}

sf::Vector2f StepStart::drawn(sf::Vector2f now, float through) const {
    if (step != stepsBegun || through >= 1.f) {
        return now;
    }
    const sf::Vector2f moved = now - position;
    if (std::hypot(moved.x, moved.y) > kLongestStepMove) {
        return now;
    }
    // From 100 to 108, a quarter through gives 102.
    return position + moved * std::max(through, 0.f);
}
