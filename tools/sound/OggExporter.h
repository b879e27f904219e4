#pragma once

#include "Composition.h"

#include <SFML/Config.hpp>

#include <string>
#include <vector>

// Turns a composition into the game's audio file: mixes its notes, sets the loudness and writes Ogg Vorbis.
class OggExporter final {
public:
    static constexpr unsigned kSampleRate = 44100;

    // Mixed, levelled 16-bit samples of a composition, ready to write.
    static std::vector<sf::Int16> render(const Composition& composition);
    // Writes mono samples to an .ogg file; false (with a message on the error stream) if it cannot.
    static bool write(const std::vector<sf::Int16>& samples, const std::string& path);
    // Writes like `write`, then decodes the file again: the encoder rounds off the square corners and the ripple
    // can stand well above the samples it was given, so a file that comes back too loud is turned down and
    // written again.
    static bool writeWithinPeak(std::vector<sf::Int16> samples, const std::string& path, double maxPeak);
    // Loudest decoded sample of a file as a share of full scale, or a negative number if it cannot be read.
    static double decodedPeak(const std::string& path);
};
