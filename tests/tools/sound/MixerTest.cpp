/*
 * Renders short notes at a low sample rate and checks the resulting samples for placement,
 * summing, mean level, noise seeds and gliding pitch. The tests take an event from steadyNote(),
 * change the fields they are about, add it to a Mixer and read the track back through samples().
 */
#include "Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {
constexpr unsigned kRate = 8000;

ToneEvent steadyNote(Waveform waveform, double start, double gate) {
    ToneEvent event;
    event.waveform = waveform;
    // No attack, decay or release and full sustain: the note holds full level for its gate and
    // then stops dead, so no fade blurs the sample checks.
    event.envelope = Envelope(0.0, 0.0, 1.0, 0.0);
    event.start = start;
    event.gate = gate;
    event.fromHertz = event.toHertz = 100.0;
    return event;
}

TEST(MixerTest, PlacesNotesAtTheirStartAndSilenceAroundThem) {
    Mixer mixer(kRate);
    mixer.add(steadyNote(Waveform::Square, 0.5, 0.25));
    const auto& track = mixer.samples();
    // The track reaches just to the end of the last note: (0.5 + 0.25) * 8000 = 6000 samples.
    ASSERT_EQ(track.size(), static_cast<std::size_t>(0.75 * kRate));
    for (std::size_t i = 0; i < kRate / 2; ++i) {
        ASSERT_EQ(track[i], 0.0f) << i;
    }
    EXPECT_NE(track[kRate / 2 + 1], 0.0f);

    mixer.extendTo(2.0);
    // `track` is a reference taken before extendTo(), so it shows the new length. A copy would
    // still hold 6000 samples.
    EXPECT_EQ(track.size(), 2u * kRate);
    EXPECT_EQ(track.back(), 0.0f);
}

TEST(MixerTest, OverlappingNotesAddUp) {
    Mixer single(kRate);
    single.add(steadyNote(Waveform::Triangle, 0.0, 0.1));
    Mixer doubled(kRate);
    doubled.add(steadyNote(Waveform::Triangle, 0.0, 0.1));
    doubled.add(steadyNote(Waveform::Triangle, 0.0, 0.1));
    for (std::size_t i = 0; i < single.samples().size(); ++i) {
        ASSERT_FLOAT_EQ(doubled.samples()[i], 2.0f * single.samples()[i]) << i;
    }
}

TEST(MixerTest, NarrowPulseCarriesNoDcOffset) {
    // Whole cycles of a 1-in-8 pulse: a plain 0/1 pulse would average 0.125, which the check calls an offset.
    Mixer mixer(kRate);
    ToneEvent pulse = steadyNote(Waveform::Pulse, 0.0, 1.0);
    pulse.duty = 0.125;
    mixer.add(pulse);
    const auto& track = mixer.samples();
    const double mean = std::accumulate(track.begin(), track.end(), 0.0) / track.size();
    EXPECT_NEAR(mean, 0.0, 0.01);
    const auto [low, high] = std::minmax_element(track.begin(), track.end());
    EXPECT_LE(*high, 1.0f);
    EXPECT_GE(*low, -1.0f);
    // Taking the mean off a 0/1 pulse leaves -0.125 to 0.875. The larger side has to reach exactly
    // 1, so shifting alone is not enough.
    EXPECT_FLOAT_EQ(std::max(std::fabs(*low), *high), 1.0f);
}

TEST(MixerTest, NoiseRepeatsForTheSameSeedOnly) {
    const auto render = [](std::uint32_t seed) {
        Mixer mixer(kRate);
        ToneEvent hiss = steadyNote(Waveform::Noise, 0.0, 0.05);
        hiss.fromHertz = hiss.toHertz = 4000.0;
        hiss.seed = seed;
        mixer.add(hiss);
        // Returned by value, so the samples outlive the local mixer.
        return mixer.samples();
    };
    EXPECT_EQ(render(7), render(7));
    EXPECT_NE(render(7), render(8));
}

TEST(MixerTest, GlideEndsAtItsTargetPitch) {
    // Count rising zero crossings (one per cycle) in the first and last tenth of a 200 -> 800 Hz glide.
    Mixer mixer(kRate);
    ToneEvent sweep = steadyNote(Waveform::Triangle, 0.0, 1.0);
    sweep.fromHertz = 200.0;
    sweep.toHertz = 800.0;
    // The target is reached half-way through the note, and the pitch then holds at 800 Hz.
    sweep.glide = 0.5;
    mixer.add(sweep);
    const auto cyclesIn = [&mixer](std::size_t from, std::size_t to) {
        int crossings = 0;
        for (std::size_t i = from + 1; i < to; ++i) {
            crossings += mixer.samples()[i - 1] < 0.0f && mixer.samples()[i] >= 0.0f;
        }
        return crossings;
    };
    // After 0.1 s the pitch is 200 * 4^0.2, about 264 Hz. The average of some 230 Hz gives 23
    // cycles; a glide linear in hertz would give about 26 and fail.
    EXPECT_NEAR(cyclesIn(0, kRate / 10), 23, 2);  // 200 Hz rising by 4x per half second
    EXPECT_NEAR(cyclesIn(kRate * 9 / 10, kRate), 80, 2);
}
}  // namespace
