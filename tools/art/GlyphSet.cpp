/*
 * Reads pixel letters from a text file into a map from character to rows, and hands the rows out
 * by character. Each entry is a header line followed by exactly kHeight rows, which the callback
 * pulls from the reader itself. An entry is stored only once it is complete, so users may index
 * kHeight rows of kWidth cells without checking.
 */
#include "GlyphSet.h"

#include "SourceReader.h"

namespace {
const std::string kGlyphKeyword = "glyph ";
const std::string kSpaceName = "space";
}  // namespace

bool GlyphSet::loadFromFile(const std::string& path, std::string& error) {
    return SourceReader::readEntries(
        path, ';', error, [this](SourceReader& source, std::string line, std::string& fault) {
            // Taken before the rows are read, so a glyph that ends early is blamed on its header
            // and not on the last line read.
            const std::string where = source.where();
            if (line.compare(0, kGlyphKeyword.size(), kGlyphKeyword) != 0) {
                fault = where + "expected 'glyph C'";
                return false;
            }
            const std::string name = line.substr(kGlyphKeyword.size());
            if (name != kSpaceName && name.size() != 1) {
                fault = where + "a glyph is named by one character or 'space'";
                return false;
            }
            std::vector<std::string> rows;
            // The count is tested first: after the ninth row no further line is taken, which
            // leaves the next glyph's header for the next call.
            while (static_cast<int>(rows.size()) < kHeight && source.nextLine(line)) {
                if (static_cast<int>(line.size()) != kWidth || line.find_first_not_of(".#") != std::string::npos) {
                    fault = source.where() + "glyph rows are 5 of '.' or '#'";
                    return false;
                }
                rows.push_back(line);
            }
            if (static_cast<int>(rows.size()) != kHeight) {
                fault = where + "glyph ends early";
                return false;
            }
            // A glyph given twice keeps its later rows.
            glyphs[name == kSpaceName ? ' ' : name[0]] = rows;
            return true;
        });
}

// The pointer leads into the map, so it must not outlive the set.
const std::vector<std::string>* GlyphSet::find(char c) const {
    const auto found = glyphs.find(c);
    return found == glyphs.end() ? nullptr : &found->second;
}
