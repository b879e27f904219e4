/*
 * Mixes a composition into floats, scales them so that the loudest sample meets the wanted peak,
 * fades the ends and rounds to 16 bits. Writing within a peak is a loop: encode, decode, measure,
 * and turn the samples down if the result is too loud.
 */
#include "OggExporter.h"

#include "Mixer.h"
#include "OggVorbisWriter.h"

#include <SFML/Audio/InputSoundFile.hpp>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kFullScale = 32767.0;
// A few milliseconds of fade at both ends, so that no file can start or stop with a click whatever its notes do.
constexpr double kEdgeFadeSeconds = 0.002;
constexpr int kLevellingTries = 4;
constexpr double kLevellingMargin = 0.97;  // aim a little under the limit, since re-encoding moves the ripple
constexpr std::size_t kReadChunk = 4096;
}  // namespace

std::vector<sf::Int16> OggExporter::render(const Composition& composition) {
    Mixer mixer(kSampleRate);
    for (const ToneEvent& event : composition.events) {
        mixer.add(event);
    }
    // Comes before the fade, which must fall on the final ends of the track.
    mixer.extendTo(composition.seconds);
    const std::vector<float>& mix = mixer.samples();

    float loudest = 0.0f;
    for (float sample : mix) {
        loudest = std::max(loudest, std::fabs(sample));
    }
    // Silence has no peak to divide by, so it gets scale 0. A mix that reaches 1.6 with a wanted
    // peak of 0.8 is halved.
    const double scale = loudest > 0.0f ? composition.peak * kFullScale / loudest : 0.0;
    const auto fadeLength = static_cast<std::size_t>(kEdgeFadeSeconds * kSampleRate);

    std::vector<sf::Int16> samples(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        // Distance to the nearer end: 0 for the first and last sample, which makes both exactly
        // zero. The fade covers 88 samples at 44100 Hz.
        const std::size_t fromEdge = std::min(i, mix.size() - 1 - i);
        const double fade = fromEdge < fadeLength ? static_cast<double>(fromEdge) / fadeLength : 1.0;
        const double value = std::clamp(mix[i] * scale * fade, -kFullScale, kFullScale);
        samples[i] = static_cast<sf::Int16>(std::lround(value));
    }
    return samples;
}

bool OggExporter::write(const std::vector<sf::Int16>& samples, const std::string& path) {
    return OggVorbisWriter::write(samples, kSampleRate, path);
}

double OggExporter::decodedPeak(const std::string& path) {
    sf::InputSoundFile file;
    if (!file.openFromFile(path)) {
        return -1.0;
    }
    std::vector<sf::Int16> chunk(kReadChunk);
    int loudest = 0;
    while (const sf::Uint64 count = file.read(chunk.data(), chunk.size())) {
        for (sf::Uint64 i = 0; i < count; ++i) {
            // Widened to int first, since 32768 does not fit in 16 bits.
            loudest = std::max(loudest, std::abs(static_cast<int>(chunk[i])));
        }
    }
    return loudest / kFullScale;
}

// Takes its own copy of the samples, as each retry scales them further. When it returns false
// after the last try, the file from that try stays on disk.
bool OggExporter::writeWithinPeak(std::vector<sf::Int16> samples, const std::string& path, double maxPeak) {
    for (int attempt = 0; attempt < kLevellingTries; ++attempt) {
        if (!write(samples, path)) {
            return false;
        }
        const double peak = decodedPeak(path);
        if (peak < 0.0) {
            return false;
        }
        if (peak <= maxPeak) {
            return true;
        }
        // Measured against the decoded peak, not that of the samples: with a limit of 0.9 and a
        // decoded peak of 1.0, all samples shrink to 0.873 of their level.
        const double scale = maxPeak * kLevellingMargin / peak;
        for (sf::Int16& sample : samples) {
            sample = static_cast<sf::Int16>(std::lround(sample * scale));
        }
    }
    return false;
}
