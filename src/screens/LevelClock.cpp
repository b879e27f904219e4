#include "screens/LevelClock.h"

#include "core/Globals.h"
#include "core/SimulationStep.h"

#include <cmath>

namespace {

// A float dt holds a whole number of steps up to its rounding: 1/240 as a float is 1.00000005 steps.
constexpr double kWholeStepSlack = 1e-3;

}  // namespace

void LevelClock::set(float units) {
    start = units;
    steps = 0;
    otherSeconds = 0.0;
    show();
}

void LevelClock::run(float dt) {
    if (timeStopped) {
        return;
    }
    adoptOutsideValue();
    const double inSteps = static_cast<double>(dt) * SimulationStep::kStepsPerSecond;
    const double wholeSteps = std::round(inSteps);
    if (std::abs(inSteps - wholeSteps) < kWholeStepSlack) {
        steps += static_cast<std::int64_t>(wholeSteps);
    } else {
        otherSeconds += dt;
    }
    show();
}

int LevelClock::whole() {
    return static_cast<int>(levelTime);
}

void LevelClock::adoptOutsideValue() {
    if (levelTime != shown) {
        set(levelTime);
    }
}

void LevelClock::show() {
    // Whole steps over the step rate: exact at every whole unit, so the clock reaches each whole value at its step.
    const double elapsed = static_cast<double>(steps) / SimulationStep::kStepsPerSecond + otherSeconds;
    levelTime = static_cast<float>(start - elapsed);
    shown = levelTime;
}
