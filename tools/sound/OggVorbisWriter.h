#pragma once

#include <SFML/Config.hpp>

#include <ostream>
#include <string>
#include <vector>

// Encodes mono 16-bit samples as an Ogg Vorbis stream with the reference encoder (libvorbis and libogg), the way
// the standard command-line encoder does: three header packets on pages of their own, then the audio, with the
// granule position of every page set from the samples it completes. The stream's serial number is fixed and
// nothing depends on the clock, so the same samples always give the same bytes, which is what lets the committed
// sounds be checked against their recipes byte for byte.
class OggVorbisWriter final {
public:
    static constexpr float kQuality = 0.4f;           // variable bit rate, on the encoder's -0.1 to 1 scale
    static constexpr int kSerialNumber = 0x50454c4d;  // any fixed number: one stream per file

    // Writes the whole stream to `out`, with `title` as its TITLE comment; false (with a message on the error
    // stream) if the encoder refuses the settings or the stream cannot be written.
    static bool encode(const std::vector<sf::Int16>& samples, unsigned sampleRate, const std::string& title,
                       std::ostream& out);
    // Writes the stream to a file; false (with a message on the error stream) if it cannot.
    static bool write(const std::vector<sf::Int16>& samples, unsigned sampleRate, const std::string& path);
};
