#pragma once

#include "ToneEvent.h"

#include <vector>

// Adds notes together into one mono track of floating-point samples. The track grows to fit whatever is added.
class Mixer final {
public:
    explicit Mixer(unsigned sampleRate);

    void add(const ToneEvent& event);
    // Makes the track at least this long, for music whose last bar ends in silence.
    void extendTo(double seconds);

    unsigned sampleRate() const { return rate; }
    const std::vector<float>& samples() const { return track; }

private:
    unsigned rate;
    std::vector<float> track;
};
