#pragma once

#include <cstdint>
#include <string>

// The four voices of the sound chip we imitate. Each call to `next` advances one sample at the given frequency.
enum class Waveform { Square, Pulse, Triangle, Noise };

class Oscillator final {
public:
    Oscillator(Waveform waveform, double duty, std::uint32_t seed);

    // One sample in [-1, 1]. For noise, `hertz` is how often a new random level is drawn: high is hiss, low rumble.
    double next(double hertz, double sampleRate);

    static bool parseWaveform(const std::string& word, Waveform& waveform);

private:
    double randomLevel();

    Waveform waveform;
    double duty;         // fraction of each cycle a pulse is high
    double phase = 0.0;  // position in the current cycle, 0 to 1
    std::uint32_t noiseState;
    double noiseLevel = 0.0;
};
