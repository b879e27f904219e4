/*
 * Renders each event sample by sample and sums it into a shared track, so notes that overlap
 * simply add up. Nothing here limits the sum, which may pass 1.0; OggExporter::render scales it
 * afterwards.
 */
#include "Mixer.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwoPi = 6.283185307179586;
}  // namespace

Mixer::Mixer(unsigned sampleRate) : rate(sampleRate) {}

// Only ever lengthens the track; notes that ring past this point are kept.
void Mixer::extendTo(double seconds) {
    const auto wanted = static_cast<std::size_t>(std::llround(seconds * rate));
    if (track.size() < wanted) {
        track.resize(wanted, 0.0f);
    }
}

void Mixer::add(const ToneEvent& event) {
    const auto first = static_cast<std::size_t>(std::llround(event.start * rate));
    // The release sounds after the gate, so it needs room too: 0.25 s held and 0.25 s of release
    // take 22050 samples at 44100 Hz.
    const auto length = static_cast<std::size_t>(std::ceil((event.gate + event.envelope.release) * rate));
    if (track.size() < first + length) {
        track.resize(first + length, 0.0f);
    }
    Oscillator oscillator(event.waveform, event.duty, event.seed);
    for (std::size_t i = 0; i < length; ++i) {
        const double time = static_cast<double>(i) / rate;
        double hertz = event.fromHertz;
        if (event.glide > 0.0) {
            // Gliding by a constant ratio per second sounds like an even slide to the ear; a straight line in
            // hertz would rush through the low notes.
            const double progress = std::min(time / event.glide, 1.0);
            // Halfway from 240 to 620 Hz this gives about 386 Hz, not 430. Progress stops at 1, so
            // the pitch then stays at toHertz.
            hertz = event.fromHertz * std::pow(event.toHertz / event.fromHertz, progress);
        }
        if (event.vibratoDepth > 0.0 && time > event.vibratoDelay) {
            hertz *= 1.0 + event.vibratoDepth * std::sin(kTwoPi * event.vibratoRate * (time - event.vibratoDelay));
        }
        const double level = event.envelope.level(time, event.gate);
        track[first + i] += static_cast<float>(oscillator.next(hertz, rate) * level * event.gain);
    }
}
