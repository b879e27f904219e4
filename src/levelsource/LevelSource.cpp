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

constexpr char kCommentChar = '#';
constexpr char kRowSeparator = '|';
constexpr char kEmptyCell = '.';
constexpr char kBlankCell = ' ';
constexpr int kPipeCellWidth = 2;  // a pipe is 110 wide, two cells

// Grid characters that make one block each.
const std::map<char, MarkerKind>& blockCharacters() {
    static const std::map<char, MarkerKind> characters = {
        {'#', MarkerKind::Floor},        {'B', MarkerKind::Brick},
        {'?', MarkerKind::CoinQuestion}, {'M', MarkerKind::MushroomQuestion},
        {'U', MarkerKind::HiddenOneUp},  {'S', MarkerKind::Stair},
    };
    return characters;
}

// Pipes are written as a pair of digits standing in the cells of the pipe's foot; the digit names its size.
const std::map<char, MarkerKind>& pipeCharacters() {
    static const std::map<char, MarkerKind> characters = {
        {'1', MarkerKind::PipeSmall},
        {'2', MarkerKind::PipeMedium},
        {'3', MarkerKind::PipeBig},
    };
    return characters;
}

// Markers that the source places by pixel rather than by cell; blocks and pipes only live in the grid so that
// they stay on the 55-pixel lattice the hero's jumps are tuned to.
bool isObjectKind(MarkerKind kind) {
    switch (kind) {
    case MarkerKind::Pole:
    case MarkerKind::Glumpet:
    case MarkerKind::Torvik:
    case MarkerKind::CloudSmall:
    case MarkerKind::CloudMedium:
    case MarkerKind::CloudBig:
    case MarkerKind::BushSmall:
    case MarkerKind::BushMedium:
    case MarkerKind::BushBig:
    case MarkerKind::HillSmall:
    case MarkerKind::HillBig:
        return true;
    default:
        return false;
    }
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
        throw LevelSourceError(line, what + " must be a whole number, not " + TextReader::quoted(text, '\''));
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
};

void addMarker(ParseState& state, MarkerKind kind, int x, int y) {
    if (!state.sized) {
        throw LevelSourceError(state.line, "the 'size' line must come before any marker");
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
    const auto separator = text.find(kRowSeparator);
    const auto label = TextReader::trim(text.substr(0, separator == std::string::npos ? 0 : separator));
    const auto row = toInt(label);
    if (separator == std::string::npos || !row || *row < 0) {
        throw LevelSourceError(state.line, "expected a grid row such as '11|####' or 'end'");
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
        if (cell == kEmptyCell || cell == kBlankCell) {
            continue;
        }
        if (const auto block = blockCharacters().find(cell); block != blockCharacters().end()) {
            claimCell(state, column, *row);
            addMarker(state, block->second, x, LevelSource::rowY(*row));
            continue;
        }
        if (const auto pipe = pipeCharacters().find(cell); pipe != pipeCharacters().end()) {
            if (i + 1 >= cells.size() || cells[i + 1] != cell) {
                throw LevelSourceError(state.line, std::string("a pipe stands on two cells: write '") + cell + cell +
                                                       "' at column " + std::to_string(column));
            }
            claimCell(state, column, *row);
            claimCell(state, column + 1, *row);
            // The digits mark the cells the pipe's foot stands in, so its top rises from that cell's bottom.
            const int footY = LevelSource::rowY(*row + 1);
            addMarker(state, pipe->second, x, footY - MarkerCatalog::entry(pipe->second).height);
            i += kPipeCellWidth - 1;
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
    const std::string& keyword = tokens.front();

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
        state.inGrid = true;
        state.gridLine = state.line;
        state.gridRowsSeen.clear();
        return;
    }

    // Objects: "glumpet X Y" or, for scenery that comes in sizes, "cloud medium X Y".
    if (tokens.size() != 3 && tokens.size() != 4) {
        throw LevelSourceError(state.line, "unknown statement " + TextReader::quoted(text, '\''));
    }
    const std::string name = tokens.size() == 3 ? keyword : keyword + " " + tokens[1];
    const auto& entries = MarkerCatalog::entries();
    const auto entry = std::find_if(entries.begin(), entries.end(), [&](const MarkerCatalog::Entry& candidate) {
        return candidate.name == name && isObjectKind(candidate.kind);
    });
    if (entry == entries.end()) {
        throw LevelSourceError(state.line, "unknown statement " + TextReader::quoted(text, '\''));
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

}  // namespace

LevelSource LevelSource::parse(std::istream& in) {
    ParseState state;
    for (std::string raw; std::getline(in, raw);) {
        ++state.line;
        if (!raw.empty() && raw.back() == '\r') {
            raw.pop_back();
        }
        const std::string trimmed = TextReader::trim(raw);
        if (trimmed.empty() || trimmed.front() == kCommentChar) {
            continue;
        }
        if (state.inGrid) {
            if (trimmed == "end") {
                state.inGrid = false;
            } else {
                parseGridRow(state, raw);
            }
            continue;
        }
        // Outside the grid a '#' starts a comment anywhere on the line.
        const std::string statement = TextReader::trim(raw.substr(0, raw.find(kCommentChar)));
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

    std::stable_sort(state.markers.begin(), state.markers.end(),
                     [](const LevelMarker& a, const LevelMarker& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    checkNothingHidden(state.markers);

    LevelSource level;
    level.width_ = state.width;
    level.height_ = state.height;
    level.markers_ = std::move(state.markers);
    return level;
}
