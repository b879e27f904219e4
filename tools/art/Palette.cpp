/*
 * Turns lines of a palette file into colours kept by a one-character name, and looks them up for
 * painting. Loading checks a line in full before it stores anything from it.
 */
#include "Palette.h"

#include "SourceReader.h"

#include <sstream>

namespace {
constexpr std::size_t kHexDigits = 8;  // RRGGBBAA
constexpr int kHexBase = 16;
constexpr unsigned kByteBits = 8;
constexpr unsigned kByteMask = 0xFF;
}  // namespace

bool Palette::loadFromFile(const std::string& path, std::string& error) {
    return SourceReader::readEntries(
        path, '#', error, [this](SourceReader& source, const std::string& line, std::string& fault) {
            std::istringstream fields(line);
            std::string name;
            std::string hex;
            fields >> name >> hex;
            // The keep character is refused as a name, so a lookup of it fails and it stays free
            // to mean an untouched pixel. Checking the digits here also means the conversion below
            // cannot throw. Text after the digits is not read.
            if (name.size() != 1 || name[0] == kKeep || hex.size() != kHexDigits ||
                hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
                fault = source.where() + "expected 'c RRGGBBAA name'";
                return false;
            }
            const unsigned long value = std::stoul(hex, nullptr, kHexBase);
            // The first pair of digits is the highest byte: FF8000C0 gives red 255, green 128,
            // blue 0 and alpha 192. A name used twice keeps its later colour.
            colours[name[0]] = sf::Color(static_cast<sf::Uint8>((value >> (3 * kByteBits)) & kByteMask),
                                         static_cast<sf::Uint8>((value >> (2 * kByteBits)) & kByteMask),
                                         static_cast<sf::Uint8>((value >> kByteBits) & kByteMask),
                                         static_cast<sf::Uint8>(value & kByteMask));
            return true;
        });
}

// When the name is unknown, `colour` is left as it was.
bool Palette::lookup(char name, sf::Color& colour) const {
    const auto found = colours.find(name);
    if (found == colours.end())
        return false;
    colour = found->second;
    return true;
}
