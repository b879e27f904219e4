#pragma once

#include <map>
#include <string>
#include <vector>

// The game's pixel letters, read from the same grid file the font is built from, so the words painted into the
// screen pictures match the words the game writes with its font.
class GlyphSet {
public:
    static constexpr int kWidth = 5;    // pixels per glyph row
    static constexpr int kHeight = 9;   // rows per glyph: 7 above the baseline, 2 for descenders
    static constexpr int kCapRows = 7;  // rows above the baseline
    static constexpr int kAdvance = 6;  // one empty column between letters
    static constexpr char kInk = '#';

    bool loadFromFile(const std::string& path, std::string& error);
    // Rows of the glyph for `c`, or null when the set has none.
    const std::vector<std::string>* find(char c) const;

private:
    std::map<char, std::vector<std::string>> glyphs;
};
