#pragma once

#include <ostream>
#include <string>
#include <vector>

// Looks over finished audio files the way an ear would if we had one: each must open as a sound and as a music
// stream, last about as long as the game needs, and be free of clipping, DC offset and clicks at its ends.
class AudioCheck final {
public:
    struct Expectation {
        std::string file;
        double minSeconds;
        double maxSeconds;
    };

    explicit AudioCheck(std::vector<Expectation> expectations);

    // The files of the game's sound table, in its order, with the lengths their moments in the game allow.
    static std::vector<Expectation> gameFiles();

    // Checks every expected file in `folder`; writes one line per file and returns the number that failed.
    int run(const std::string& folder, std::ostream& report) const;

    static constexpr double kMaxPeak = 0.97;       // of full scale; beyond this we call it clipped
    static constexpr double kMaxDcOffset = 0.01;   // mean level, of full scale
    static constexpr double kMaxEdgeLevel = 0.02;  // first and last sample, of full scale

private:
    // Empty when the file is fine, else what is wrong with it.
    std::string problemWith(const std::string& path, const Expectation& expectation, std::string& summary) const;

    std::vector<Expectation> expectations;
};
