#include "levelsource/LevelSource.h"

#include "core/TextReader.h"
#include "levelsource/LevelSourceError.h"
#include "levelsource/MarkerCatalog.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

namespace {

constexpr char kBlankCell = ' ';

// The kind whose grid cells begin with `cell`: one character for a block, a pipe's two digits; null for none.
const MarkerCatalog::Entry* gridEntry(char cell) {
    for (const auto& entry : MarkerCatalog::entries()) {
        if (!entry.gridCells.empty() && entry.gridCells.front() == cell) {
            return &entry;
        }
    }
    return nullptr;
}

std::optional<int> toInt(const std::string& text) {
    int value = 0;
    if (!TextReader::wholeNumber(text, value, TextReader::Sign::Allowed)) {
        return std::nullopt;
    }
    return value;
}

int requireInt(const std::string& text, const std::string& what, int line) {
    const auto value = toInt(text);
    if (!value) {
        throw LevelSourceError(line, what + " must be a whole number, not " + TextReader::excerpt(text, '\''));
    }
    return *value;
}

std::string describe(const LevelMarker& marker) {
    return MarkerCatalog::entry(marker.kind).name + " at (" + std::to_string(marker.x) + ", " +
           std::to_string(marker.y) + ")";
}

struct ParseState {
    int line = 0;
    bool sized = false;
    int width = 0;
    int height = 0;

    bool inGrid = false;
    int gridLine = 0;                                // where the open strip began, for a missing "end"
    int gridColumn = 0;                              // column of the strip's first character
    std::map<int, int> gridRowsSeen;                 // row -> line, within the open strip
    std::map<std::pair<int, int>, int> filledCells;  // (column, row) -> line, across all strips

    std::vector<LevelMarker> markers;

    bool opening = true;                      // no statement read yet
    std::vector<std::string> openingComment;  // the lines read while opening, blank ones included

    std::optional<std::string> name;
    std::optional<int> clock;
    std::optional<LevelLook> look;
};

// A statement the source may make once; `said` holds it when it was made before.
template <class Value>
void sayOnce(ParseState& state, std::optional<Value>& said, const std::string& keyword, Value value) {
    if (said) {
        throw LevelSourceError(state.line, "the level's " + keyword + " is given twice");
    }
    said = std::move(value);
}

bool printable(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isprint(static_cast<unsigned char>(c)); });
}

// `name`, `clock` and `look`: what the level says of itself rather than what it places. False for another keyword.
bool parseLevelStatement(ParseState& state, const std::string& keyword, const std::string& text,
                         const std::vector<std::string>& tokens) {
    if (keyword == "name") {
        // The name is the rest of the line, so "1-2" and "CAVE 2" both read.
        const std::string name = TextReader::trim(text.substr(keyword.size()));
        if (name.empty() || name.size() > LevelSource::kMaxNameLength || !printable(name)) {
            throw LevelSourceError(state.line, "expected 'name TEXT', at most " +
                                                   std::to_string(LevelSource::kMaxNameLength) +
                                                   " printable characters");
        }
        sayOnce(state, state.name, keyword, name);
        return true;
    }
    if (keyword == "clock") {
        if (tokens.size() != 2) {
            throw LevelSourceError(state.line, "expected 'clock SECONDS'");
        }
        const int clock = requireInt(tokens[1], "the clock", state.line);
        if (clock < LevelSource::kMinClock || clock > LevelSource::kMaxClock) {
            throw LevelSourceError(state.line, "the clock must lie between " + std::to_string(LevelSource::kMinClock) +
                                                   " and " + std::to_string(LevelSource::kMaxClock));
        }
        sayOnce(state, state.clock, keyword, clock);
        return true;
    }
    if (keyword == "look") {
        const std::optional<LevelLook> look = tokens.size() == 2 ? lookNamed(tokens[1]) : std::nullopt;
        if (!look) {
            throw LevelSourceError(state.line, "expected 'look day', 'look dusk' or 'look night'");
        }
        sayOnce(state, state.look, keyword, *look);
        return true;
    }
    return false;
}

void addMarker(ParseState& state, MarkerKind kind, int x, int y) {
    if (!state.sized) {
        throw LevelSourceError(state.line, "the 'size' line must come before any marker");
    }
    if (state.markers.size() >= LevelSource::kMaxMarkers) {
        throw LevelSourceError(state.line, "a level holds at most " + std::to_string(LevelSource::kMaxMarkers) +
                                               " markers; this is one more");
    }
    const LevelMarker marker{kind, x, y, state.line};
    if (x < 0 || y < 0 || x >= state.width || y >= state.height) {
        throw LevelSourceError(state.line, describe(marker) + " lies outside the " + std::to_string(state.width) +
                                               " x " + std::to_string(state.height) + " image");
    }
    state.markers.push_back(marker);
}

void claimCell(ParseState& state, int column, int row) {
    const auto [it, inserted] = state.filledCells.emplace(std::make_pair(column, row), state.line);
    if (!inserted) {
        throw LevelSourceError(state.line, "cell (column " + std::to_string(column) + ", row " + std::to_string(row) +
                                               ") is already filled on line " + std::to_string(it->second));
    }
}

void parseGridRow(ParseState& state, const std::string& text) {
    const auto separator = text.find(LevelSource::kRowSeparator);
    const auto label = TextReader::trim(text.substr(0, separator == std::string::npos ? 0 : separator));
    const auto row = toInt(label);
    if (separator == std::string::npos || !row || *row < 0) {
        throw LevelSourceError(state.line, "expected a grid row such as '11|####' or 'end'");
    }
    if (*row > LevelSource::kMaxRow) {
        throw LevelSourceError(state.line, "row " + label + " lies below every level: rows go from 0 to " +
                                               std::to_string(LevelSource::kMaxRow));
    }
    const auto [seen, fresh] = state.gridRowsSeen.emplace(*row, state.line);
    if (!fresh) {
        throw LevelSourceError(
            state.line, "row " + label + " already appears in this strip on line " + std::to_string(seen->second));
    }

    // Trailing blanks carry no cells; editors may strip them, so they must not matter.
    std::string cells = text.substr(separator + 1);
    cells.erase(cells.find_last_not_of(kBlankCell) + 1);

    for (std::size_t i = 0; i < cells.size(); ++i) {
        const char cell = cells[i];
        const int column = state.gridColumn + static_cast<int>(i);
        const int x = LevelSource::columnX(column);
        if (cell == LevelSource::kEmptyCell || cell == kBlankCell) {
            continue;
        }
        if (const MarkerCatalog::Entry* entry = gridEntry(cell)) {
            const std::string& written = entry->gridCells;
            if (cells.compare(i, written.size(), written) != 0) {
                // Only a pipe fills more than one cell.
                throw LevelSourceError(state.line, "a pipe stands on two cells: write '" + written + "' at column " +
                                                       std::to_string(column));
            }
            for (std::size_t filled = 0; filled < written.size(); ++filled) {
                claimCell(state, column + static_cast<int>(filled), *row);
            }
            // The characters mark the cells the item's foot stands in, so its top rises from that row's bottom: a
            // block fills its cell, a pipe rises above it.
            addMarker(state, entry->kind, x, LevelSource::rowY(*row + 1) - entry->height);
            i += written.size() - 1;
            continue;
        }
        throw LevelSourceError(state.line, "unknown grid character " + TextReader::quoted(std::string(1, cell), '\'') +
                                               " at column " + std::to_string(column));
    }
}

void parseStatement(ParseState& state, const std::string& text) {
    std::istringstream words(text);
    std::vector<std::string> tokens;
    for (std::string token; words >> token;) {
        tokens.push_back(token);
    }
    // A vertical tab or a form feed is a blank to the word splitter but not to trim(): a line of nothing else
    // splits into no words at all.
    if (tokens.empty()) {
        throw LevelSourceError(state.line, "unknown statement " + TextReader::excerpt(text, '\''));
    }
    const std::string& keyword = tokens.front();

    if (parseLevelStatement(state, keyword, text, tokens)) {
        return;
    }
    if (keyword == "size") {
        if (tokens.size() != 3) {
            throw LevelSourceError(state.line, "expected 'size WIDTH HEIGHT'");
        }
        if (state.sized) {
            throw LevelSourceError(state.line, "the image size is given twice");
        }
        state.width = requireInt(tokens[1], "the width", state.line);
        state.height = requireInt(tokens[2], "the height", state.line);
        if (state.width <= 0 || state.height <= 0) {
            throw LevelSourceError(state.line, "the image needs a positive width and height");
        }
        if (!LevelSource::fitsBounds(state.width, state.height)) {
            throw LevelSourceError(state.line, "a level is at most " + std::to_string(LevelSource::kMaxWidth) + " x " +
                                                   std::to_string(LevelSource::kMaxHeight) + " pixels and " +
                                                   std::to_string(LevelSource::kMaxPixels) + " pixels in all, not " +
                                                   std::to_string(state.width) + " x " + std::to_string(state.height));
        }
        state.sized = true;
        return;
    }
    if (keyword == "grid") {
        if (tokens.size() != 2) {
            throw LevelSourceError(state.line, "expected 'grid FIRST_COLUMN'");
        }
        state.gridColumn = requireInt(tokens[1], "the first column", state.line);
        if (state.gridColumn < 0) {
            throw LevelSourceError(state.line, "the first column cannot be negative");
        }
        if (state.gridColumn > LevelSource::kMaxColumn) {
            throw LevelSourceError(state.line, "column " + std::to_string(state.gridColumn) +
                                                   " lies past every level: columns go from 0 to " +
                                                   std::to_string(LevelSource::kMaxColumn));
        }
        state.inGrid = true;
        state.gridLine = state.line;
        state.gridRowsSeen.clear();
        return;
    }

    // Objects: "glumpet X Y" or, for scenery that comes in sizes, "cloud medium X Y".
    if (tokens.size() != 3 && tokens.size() != 4) {
        throw LevelSourceError(state.line, "unknown statement " + TextReader::excerpt(text, '\''));
    }
    const std::string name = tokens.size() == 3 ? keyword : keyword + " " + tokens[1];
    // Blocks and pipes only live in the grid, so that they stay on the 55-pixel lattice the hero's jumps are tuned to.
    const auto& entries = MarkerCatalog::entries();
    const auto entry = std::find_if(entries.begin(), entries.end(), [&](const MarkerCatalog::Entry& candidate) {
        return candidate.name == name && candidate.gridCells.empty();
    });
    if (entry == entries.end()) {
        throw LevelSourceError(state.line, "unknown statement " + TextReader::excerpt(text, '\''));
    }
    const int x = requireInt(tokens[tokens.size() - 2], "x", state.line);
    const int y = requireInt(tokens[tokens.size() - 1], "y", state.line);
    addMarker(state, entry->kind, x, y);
}

// The game's loader reads each pixel row left to right and, after a block or a pipe, jumps over the rest of the
// item's width. A marker inside those columns is never read, so the item would silently vanish from the level.
void checkNothingHidden(const std::vector<LevelMarker>& markers) {
    const LevelMarker* previous = nullptr;
    int nextReadX = 0;
    for (const auto& marker : markers) {
        if (previous == nullptr || previous->y != marker.y) {
            nextReadX = 0;
        }
        if (marker.x < nextReadX) {
            throw LevelSourceError(marker.line, describe(marker) + " is hidden by the " + describe(*previous) +
                                                    " from line " + std::to_string(previous->line) +
                                                    ": the game skips the columns that item covers");
        }
        nextReadX = marker.x + 1 + MarkerCatalog::entry(marker.kind).skippedColumns;
        previous = &marker;
    }
}

// All of the source's text, once it is known to lie within the bounds of a source: the bytes, the lines and the
// length of each line. Reads one byte past the bound at most, whatever the stream holds.
std::string readBounded(std::istream& in) {
    std::string text(LevelSource::kMaxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t column = i - lineStart;  // bytes of the line before this one
        if (text[i] != '\n' && column >= LevelSource::kMaxLineLength) {
            const bool lineBreak = text[i] == '\r' && column == LevelSource::kMaxLineLength &&
                                   (i + 1 == text.size() || text[i + 1] == '\n');
            if (!lineBreak) {
                throw LevelSourceError(
                    line, "the line is longer than " + std::to_string(LevelSource::kMaxLineLength) +
                              " bytes: it begins " +
                              TextReader::quoted(text.substr(lineStart, TextReader::kExcerptLength), '\'') + "...");
            }
        }
        if (text[i] == '\n') {
            if (static_cast<std::size_t>(line) >= LevelSource::kMaxLines && i + 1 < text.size()) {
                throw LevelSourceError(
                    line + 1, "a level source has at most " + std::to_string(LevelSource::kMaxLines) + " lines");
            }
            ++line;
            lineStart = i + 1;
        }
    }
    if (text.size() > LevelSource::kMaxBytes) {
        throw LevelSourceError(line, "a level source has at most " + std::to_string(LevelSource::kMaxBytes) +
                                         " bytes; this one goes on past them");
    }
    return text;
}

}  // namespace

LevelSource::LevelSource(int width, int height, std::vector<LevelMarker> markers,
                         std::vector<std::string> openingComment)
    : width_(width), height_(height), markers_(std::move(markers)), openingComment_(std::move(openingComment)) {
    sortInScanOrder(markers_);
}

void LevelSource::sortInScanOrder(std::vector<LevelMarker>& markers) {
    std::stable_sort(markers.begin(), markers.end(),
                     [](const LevelMarker& a, const LevelMarker& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
}

bool LevelSource::fitsBounds(long long width, long long height) {
    return width > 0 && height > 0 && width <= kMaxWidth && height <= kMaxHeight &&
           static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <= kMaxPixels;
}

LevelSource LevelSource::parse(std::istream& in) {
    const std::string text = readBounded(in);
    ParseState state;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        ++state.line;
        std::string raw = text.substr(start, end - start);
        start = end + 1;
        if (!raw.empty() && raw.back() == '\r') {
            raw.pop_back();
        }
        const std::string trimmed = TextReader::trim(raw);
        if (trimmed.empty() || trimmed.front() == LevelSource::kCommentChar) {
            if (state.opening) {
                state.openingComment.push_back(trimmed.empty() ? std::string() : raw);
            }
            continue;
        }
        state.opening = false;
        if (state.inGrid) {
            if (trimmed == "end") {
                state.inGrid = false;
            } else {
                parseGridRow(state, raw);
            }
            continue;
        }
        // Outside the grid a '#' starts a comment anywhere on the line.
        const std::string statement = TextReader::trim(raw.substr(0, raw.find(LevelSource::kCommentChar)));
        if (statement == "end") {
            throw LevelSourceError(state.line, "'end' without a 'grid' to close");
        }
        parseStatement(state, statement);
    }
    if (state.inGrid) {
        throw LevelSourceError(state.gridLine, "the grid strip begun here has no 'end'");
    }
    if (!state.sized) {
        throw LevelSourceError(state.line, "the source has no 'size' line");
    }

    sortInScanOrder(state.markers);
    checkNothingHidden(state.markers);

    LevelSource level;
    level.width_ = state.width;
    level.height_ = state.height;
    level.markers_ = std::move(state.markers);
    // The blank lines around the comment separate it from the rest; they are not part of it.
    auto& comment = state.openingComment;
    comment.erase(comment.begin(),
                  std::find_if(comment.begin(), comment.end(), [](const std::string& line) { return !line.empty(); }));
    while (!comment.empty() && comment.back().empty()) {
        comment.pop_back();
    }
    level.openingComment_ = std::move(comment);
    level.name_ = std::move(state.name);
    level.clock_ = state.clock;
    level.look_ = state.look;
    return level;
}
