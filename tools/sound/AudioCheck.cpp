#include "AudioCheck.h"

#include "audio/SoundTable.h"

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <sstream>

namespace {
constexpr double kFullScale = 32767.0;

// How long each sound of the game's sound table may last, by the name the game plays it by.
struct Limits {
    const char* name;
    double minSeconds;
    double maxSeconds;
};

// The limits follow where each sound plays: the score tick repeats up to 50 times a second during the time bonus,
// the death phrase must end inside the 4 s wait before the next screen, and the victory tune must fit the 17 s
// victory screen. The level theme loops, and a short loop wears on the player.
constexpr Limits kLimits[] = {
    {"1UP", 0.3, 1.5},           {"Jump", 0.1, 0.5},          {"BlockBreak", 0.2, 0.8},  {"CollectCoin", 0.2, 1.0},
    {"Death", 1.8, 3.2},         {"FlagMove", 0.7, 1.5},      {"GameOver", 2.8, 4.5},    {"Kick", 0.05, 0.3},
    {"LevelComplete", 2.5, 7.0}, {"LevelTheme", 40.0, 120.0}, {"PowerDown", 0.3, 1.2},   {"Pause", 0.1, 0.6},
    {"PowerUp", 0.3, 1.2},       {"ReleaseItem", 0.3, 1.0},   {"ScoreBeep", 0.01, 0.06}, {"Collide", 0.05, 0.3},
    {"Squish", 0.1, 0.5},        {"Victory", 10.0, 17.0},
};

constexpr bool sameText(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

constexpr const Limits* limitsFor(const char* name) {
    for (const Limits& limits : kLimits) {
        if (sameText(limits.name, name)) {
            return &limits;
        }
    }
    return nullptr;
}

constexpr bool everySoundHasLimits() {
    for (const SoundTable::Entry& entry : SoundTable::kEntries) {
        if (limitsFor(entry.name) == nullptr) {
            return false;
        }
    }
    return true;
}
static_assert(everySoundHasLimits(), "every sound of the game's sound table needs its length limits here");
}  // namespace

AudioCheck::AudioCheck(std::vector<Expectation> expectations) : expectations(std::move(expectations)) {}

std::vector<AudioCheck::Expectation> AudioCheck::gameFiles() {
    std::vector<Expectation> files;
    for (const SoundTable::Entry& entry : SoundTable::kEntries) {
        const Limits& limits = *limitsFor(entry.name);
        files.push_back({entry.fileName, limits.minSeconds, limits.maxSeconds});
    }
    return files;
}

std::string AudioCheck::problemWith(const std::string& path, const Expectation& expectation,
                                    std::string& summary) const {
    if (!std::ifstream(path).good()) {
        return "missing";
    }
    sf::SoundBuffer buffer;
    if (!buffer.loadFromFile(path)) {
        return "does not decode as a sound";
    }
    sf::Music music;
    if (!music.openFromFile(path)) {
        return "does not open as a music stream";
    }
    const sf::Int16* samples = buffer.getSamples();
    const std::size_t count = buffer.getSampleCount();
    if (count == 0 || buffer.getChannelCount() == 0) {
        return "holds no samples";
    }
    const double seconds = buffer.getDuration().asSeconds();
    int peak = 0;
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        sum += samples[i];
    }
    const double peakShare = peak / kFullScale;
    const double dcShare = std::fabs(sum / count) / kFullScale;
    const double firstShare = std::abs(samples[0]) / kFullScale;
    const double lastShare = std::abs(samples[count - 1]) / kFullScale;

    std::ostringstream line;
    line << std::fixed << std::setprecision(3) << seconds << " s, peak " << peakShare << ", dc " << dcShare << ", ends "
         << firstShare << "/" << lastShare;
    summary = line.str();

    std::ostringstream problem;
    if (seconds < expectation.minSeconds || seconds > expectation.maxSeconds) {
        problem << "lasts " << seconds << " s, wanted " << expectation.minSeconds << " to " << expectation.maxSeconds
                << " s; ";
    }
    if (peakShare > kMaxPeak) {
        problem << "clipped (peak " << peakShare << "); ";
    }
    if (dcShare > kMaxDcOffset) {
        problem << "DC offset " << dcShare << "; ";
    }
    // A file that starts or stops away from zero clicks, and for the looping theme it clicks on every pass.
    if (firstShare > kMaxEdgeLevel || lastShare > kMaxEdgeLevel) {
        problem << "does not start and end in silence; ";
    }
    return problem.str();
}

int AudioCheck::run(const std::string& folder, std::ostream& report) const {
    int failures = 0;
    for (const Expectation& expectation : expectations) {
        std::string summary;
        const std::string problem = problemWith(folder + "/" + expectation.file, expectation, summary);
        if (problem.empty()) {
            report << "ok    " << expectation.file << ": " << summary << "\n";
        } else {
            ++failures;
            report << "FAIL  " << expectation.file << ": " << problem << (summary.empty() ? "" : summary) << "\n";
        }
    }
    return failures;
}
