#include "GlyphSet.h"

#include <fstream>

namespace {
const std::string kGlyphKeyword = "glyph ";
const std::string kSpaceName = "space";
}  // namespace

bool GlyphSet::loadFromFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.empty() || line[0] == ';')
            continue;
        const std::string where = path + ":" + std::to_string(lineNumber) + ": ";
        if (line.compare(0, kGlyphKeyword.size(), kGlyphKeyword) != 0) {
            error = where + "expected 'glyph C'";
            return false;
        }
        const std::string name = line.substr(kGlyphKeyword.size());
        if (name != kSpaceName && name.size() != 1) {
            error = where + "a glyph is named by one character or 'space'";
            return false;
        }
        std::vector<std::string> rows;
        while (static_cast<int>(rows.size()) < kHeight && std::getline(in, line)) {
            ++lineNumber;
            if (static_cast<int>(line.size()) != kWidth || line.find_first_not_of(".#") != std::string::npos) {
                error = path + ":" + std::to_string(lineNumber) + ": glyph rows are 5 of '.' or '#'";
                return false;
            }
            rows.push_back(line);
        }
        if (static_cast<int>(rows.size()) != kHeight) {
            error = where + "glyph ends early";
            return false;
        }
        glyphs[name == kSpaceName ? ' ' : name[0]] = rows;
    }
    return true;
}

const std::vector<std::string>* GlyphSet::find(char c) const {
    const auto found = glyphs.find(c);
    return found == glyphs.end() ? nullptr : &found->second;
}
