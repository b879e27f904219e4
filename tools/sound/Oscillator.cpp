#include "Oscillator.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kSquareDuty = 0.5;
constexpr std::uint32_t kFallbackSeed = 0x9E3779B9u;  // xorshift must never start from zero
constexpr double kRandomScale = 1.0 / 4294967295.0;
}  // namespace

Oscillator::Oscillator(Waveform waveform, double duty, std::uint32_t seed)
    : waveform(waveform),
      duty(waveform == Waveform::Square ? kSquareDuty : duty),
      noiseState(seed == 0 ? kFallbackSeed : seed) {}

double Oscillator::randomLevel() {
    noiseState ^= noiseState << 13;
    noiseState ^= noiseState >> 17;
    noiseState ^= noiseState << 5;
    return noiseState * kRandomScale * 2.0 - 1.0;
}

double Oscillator::next(double hertz, double sampleRate) {
    const double before = phase;
    phase += hertz / sampleRate;
    phase -= std::floor(phase);
    switch (waveform) {
    case Waveform::Square:
    case Waveform::Pulse: {
        // A plain 0/1 pulse carries a DC level of `duty`; shifting by it keeps the mix centred on zero, and the
        // scale brings the longer side back to full height.
        const double high = phase < duty ? 1.0 : 0.0;
        return (high - duty) / std::max(duty, 1.0 - duty);
    }
    case Waveform::Triangle:
        return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    case Waveform::Noise:
        if (phase < before || noiseLevel == 0.0) {
            noiseLevel = randomLevel();
        }
        return noiseLevel;
    }
    return 0.0;
}

bool Oscillator::parseWaveform(const std::string& word, Waveform& waveform) {
    if (word == "square") {
        waveform = Waveform::Square;
    } else if (word == "pulse") {
        waveform = Waveform::Pulse;
    } else if (word == "triangle") {
        waveform = Waveform::Triangle;
    } else if (word == "noise") {
        waveform = Waveform::Noise;
    } else {
        return false;
    }
    return true;
}
