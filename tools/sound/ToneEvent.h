#pragma once

#include "Envelope.h"
#include "Oscillator.h"

#include <cstdint>

// One sounding note of one voice, as the recipes describe it and the mixer plays it. Its sound lasts
// `gate + envelope.release` seconds from `start`.
struct ToneEvent {
    Waveform waveform = Waveform::Square;
    double duty = 0.5;  // pulse width, 0 to 1
    double gain = 1.0;  // loudness before the final level is set
    Envelope envelope;
    double start = 0.0;  // seconds from the beginning of the file
    double gate = 0.0;   // seconds the note is held
    double fromHertz = 440.0;
    double toHertz = 440.0;     // the pitch glides from `fromHertz` to here...
    double glide = 0.0;         // ...over these seconds; 0 holds `fromHertz`
    double vibratoRate = 0.0;   // wobbles per second
    double vibratoDepth = 0.0;  // fraction of the pitch
    double vibratoDelay = 0.0;  // seconds of steady pitch before the wobble sets in
    std::uint32_t seed = 1;     // noise pattern, so every build of a sound is the same
};
