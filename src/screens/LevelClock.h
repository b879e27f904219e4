#pragma once

#include <cstdint>

// The level clock behind `levelTime`, in time units. A float lowered by a step's dt at every run rounds at each
// run, and over a whole level the roundings add up to more than a unit, so the clock counts the whole steps it has
// run instead and works `levelTime` out from the count: 96,000 runs of one step take exactly 400 units off.
// `levelTime` stays the value everyone reads; a value written there from outside the clock is taken as its new
// start at the next run.
class LevelClock {
public:
    // Sets the clock to `units`: the full clock at a level reset, a whole value at each count-down step.
    void set(float units);
    // Runs the clock by `dt` seconds, one unit a second, unless `timeStopped` is set.
    void run(float dt);
    // The clock's whole value: `levelTime` truncated toward zero.
    static int whole();

private:
    void adoptOutsideValue();
    void show();

    double start = 0.0;         // units when the count began
    std::int64_t steps = 0;     // whole simulation steps run since
    double otherSeconds = 0.0;  // runs by a dt that is not a whole number of steps (not the game's own)
    float shown = 0.f;          // what the clock last wrote to `levelTime`; starts as the global does
};
