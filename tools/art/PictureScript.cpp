/*
 * Paints pictures by running a text script line by line. Each line's first word picks a step from
 * a table; the step reads its own arguments, and those that take a grid also read the following
 * lines from the same stream. `picture` adds a new image to `done`, and painting goes to the last
 * one there, so a picture must be started before anything is painted. Named grids are kept in
 * `defines` for later stamps and tiles. The first fault ends the run and travels back through any
 * includes with file and line.
 */
#include "PictureScript.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace {
constexpr int kMaxIncludeDepth = 8;    // deeper than any honest source needs: catches include loops
constexpr int kMaxPictureSide = 2048;  // the game's pictures are small; a larger size is a typo
const std::string kEnd = "end";

// Text of a command line after its first `count` tokens, with the separating blanks dropped.
std::string restAfterTokens(const std::string& line, int count) {
    std::size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        pos = line.find_first_not_of(' ', pos);
        pos = line.find(' ', pos);
        if (pos == std::string::npos)
            return "";
    }
    pos = line.find_first_not_of(' ', pos);
    return pos == std::string::npos ? "" : line.substr(pos);
}

// Blends each channel, alpha included, by the share `t` from 0 to 1: from 0 to 200 at 0.25 gives
// 50. The difference is taken as an int, so a falling channel works too.
sf::Color mix(const sf::Color& a, const sf::Color& b, double t) {
    const auto channel = [t](sf::Uint8 from, sf::Uint8 to) {
        return static_cast<sf::Uint8>(std::lround(from + (to - from) * t));
    };
    return sf::Color(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a));
}
}  // namespace

PictureScript::PictureScript(const Palette& palette, const GlyphSet& glyphs, std::string sourceDir)
    : palette(palette), glyphs(glyphs), sourceDir(std::move(sourceDir)) {}

// Included names come through here too, so they are relative to the source folder and not to the
// file that includes them.
bool PictureScript::run(const std::string& name, std::string& error) {
    std::ifstream in(sourceDir + "/" + name);
    if (!in) {
        error = "cannot read " + sourceDir + "/" + name;
        return false;
    }
    return runStream(in, name, error);
}

bool PictureScript::runStream(std::istream& in, const std::string& name, std::string& error) {
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos || line[start] == '#')
            continue;
        std::string fault;
        // The stream and the line count are shared with the step. A grid moves both forward, so a
        // fault inside it is reported at the grid's own row, and the loop goes on after its `end`.
        // A fault in an included file gets a prefix at each level, such as "main:2: hills:7: ...".
        if (!command(line.substr(start), in, lineNumber, fault)) {
            error = name + ":" + std::to_string(lineNumber) + ": " + fault;
            return false;
        }
    }
    return true;
}

bool PictureScript::command(const std::string& line, std::istream& in, int& lineNumber, std::string& error) {
    // Each verb and the step that carries it out; only the first three may come before the first picture.
    struct Verb {
        const char* name;
        bool (PictureScript::*step)(Command&);
        bool needsCanvas;
    };
    static const Verb kVerbs[] = {
        {"picture", &PictureScript::startPicture, false},
        {"include", &PictureScript::includeSource, false},
        {"define", &PictureScript::defineGrid, false},
        {"grid", &PictureScript::paintGridCommand, true},
        {"stamp", &PictureScript::stamp, true},
        {"tile", &PictureScript::tile, true},
        {"rect", &PictureScript::fill, true},
        {"gradient", &PictureScript::fill, true},
        {"disc", &PictureScript::ellipse, true},
        {"ellipse", &PictureScript::ellipse, true},
        {"text", &PictureScript::text, true},
        {"textc", &PictureScript::text, true},
    };

    std::istringstream tokens(line);
    std::string verb;
    tokens >> verb;
    // The token stream has already passed the verb, so each step starts reading at its first
    // argument.
    Command current{verb, line, tokens, in, lineNumber, error};
    for (const Verb& known : kVerbs) {
        if (verb != known.name)
            continue;
        // This check is what lets the painting steps use the canvas without testing for one.
        if (known.needsCanvas && done.empty()) {
            error = "'" + verb + "' before any 'picture'";
            return false;
        }
        return (this->*known.step)(current);
    }
    // An unknown verb before the first picture gets the same message as a painting verb there.
    if (done.empty()) {
        error = "'" + verb + "' before any 'picture'";
        return false;
    }
    error = "unknown command '" + verb + "'";
    return false;
}

bool PictureScript::startPicture(Command& command) {
    int width = 0;
    int height = 0;
    command.tokens >> width >> height;
    // The path is taken from the whole line, not from the tokens, so it may hold blanks.
    const std::string path = restAfterTokens(command.line, 3);
    if (!command.tokens || width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
        path.empty()) {
        command.error = "expected 'picture W H PATH'";
        return false;
    }
    // Added only after the checks, so a bad line leaves no half-made picture. Earlier pictures
    // stay in the list but can no longer be painted on. A picture started in an included file
    // remains the canvas when the including file goes on.
    done.push_back({path, sf::Image()});
    done.back().image.create(static_cast<unsigned>(width), static_cast<unsigned>(height), sf::Color::Transparent);
    return true;
}

bool PictureScript::includeSource(Command& command) {
    std::string name;
    command.tokens >> name;
    // A file that includes itself would otherwise recurse without end; the ninth level is refused.
    if (++includeDepth > kMaxIncludeDepth) {
        command.error = "includes nest too deep";
        return false;
    }
    const bool ok = run(name, command.error);
    --includeDepth;
    return ok;
}

bool PictureScript::defineGrid(Command& command) {
    std::string name;
    command.tokens >> name;
    if (name.empty()) {
        command.error = "expected 'define NAME'";
        return false;
    }
    // Reads straight into the stored grid, which is emptied first, so defining a name again
    // replaces the old grid.
    return readGrid(command.in, command.lineNumber, defines[name], command.error);
}

bool PictureScript::paintGridCommand(Command& command) {
    int x = 0;
    int y = 0;
    command.tokens >> x >> y;
    if (!command.tokens) {
        command.error = "expected 'grid X Y'";
        return false;
    }
    // A grid written in place is painted once and not kept; it is read in full before its first
    // pixel is set.
    Grid grid;
    return readGrid(command.in, command.lineNumber, grid, command.error) &&
           paintGrid(grid, x, y, false, 1, command.error);
}

// Shared start of `stamp` and `tile`. Leaves the tokens just after Y, where each of them reads its
// own remaining arguments. Returns null with the error set when a number is bad or the name is not
// defined.
const PictureScript::Grid* PictureScript::definedGridAt(Command& command, int& x, int& y) {
    std::string name;
    command.tokens >> name >> x >> y;
    if (!command.tokens || defines.count(name) == 0) {
        command.error = "expected '" + command.verb + " NAME X Y ...' with a defined NAME";
        return nullptr;
    }
    return &defines[name];
}

bool PictureScript::stamp(Command& command) {
    int x = 0;
    int y = 0;
    const Grid* grid = definedGridAt(command, x, y);
    if (grid == nullptr)
        return false;
    bool mirror = false;
    int scale = 1;
    std::string option;
    // Options may come in either order: "mirror x3" and "x3 mirror" both flip the grid and paint
    // each cell as a 3 by 3 block. A lone "x" is an unknown option.
    while (command.tokens >> option) {
        if (option == "mirror") {
            mirror = true;
        } else if (option.rfind("x", 0) == 0 && option.size() > 1) {
            scale = std::stoi(option.substr(1));
        } else {
            command.error = "unknown stamp option '" + option + "'";
            return false;
        }
    }
    return paintGrid(*grid, x, y, mirror, scale, command.error);
}

bool PictureScript::tile(Command& command) {
    int x = 0;
    int y = 0;
    const Grid* found = definedGridAt(command, x, y);
    if (found == nullptr)
        return false;
    const Grid& grid = *found;
    // Repeats the grid over the rectangle, cut at its right and bottom edges.
    int width = 0;
    int height = 0;
    command.tokens >> width >> height;
    // An empty grid is refused because the remainders below would divide by zero.
    if (!command.tokens || grid.empty() || grid[0].empty()) {
        command.error = "expected 'tile NAME X Y W H'";
        return false;
    }
    const int tileHeight = static_cast<int>(grid.size());
    const int tileWidth = static_cast<int>(grid[0].size());
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            sf::Color c;
            // Wraps around in both directions: a grid 8 wide over a width of 20 is laid twice in
            // full, and its first 4 columns fill the rest.
            const char cell = grid[row % tileHeight][col % tileWidth];
            if (cell == Palette::kKeep)
                continue;
            if (!colour(std::string(1, cell), c, command.error))
                return false;
            plot(x + col, y + row, c);
        }
    }
    return true;
}

bool PictureScript::fill(Command& command) {
    const bool rect = command.verb == "rect";
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    command.tokens >> x >> y >> width >> height;
    std::vector<sf::Color> stops;
    std::string name;
    // A bad number leaves the stream failed, so no colour is read either and the count check below
    // reports the line.
    while (command.tokens >> name) {
        stops.emplace_back();
        if (!colour(name, stops.back(), command.error))
            return false;
    }
    const std::size_t wanted = rect ? 1 : 2;
    // `rect` takes exactly one colour, `gradient` two or more. A width or height of zero is
    // allowed and paints nothing.
    if (width < 0 || height < 0 || stops.size() < wanted || (rect && stops.size() != 1)) {
        command.error = "expected '" + command.verb + " X Y W H C" + (rect ? "'" : " C ...'");
        return false;
    }
    for (int row = 0; row < height; ++row) {
        // A vertical blend through the colour stops, evenly spaced from the top row to the bottom row.
        sf::Color c = stops[0];
        if (stops.size() > 1 && height > 1) {
            // Place among the stops, counted from 0. With 3 stops and 5 rows, row 1 gives 1/4 * 2
            // = 0.5, halfway from the first stop to the second. The test for more than one row
            // keeps the division from being by zero.
            const double along = static_cast<double>(row) / (height - 1) * static_cast<double>(stops.size() - 1);
            // The last row lands exactly on the last stop; holding `from` one below it keeps `from
            // + 1` inside the list and gives a blend share of 1.
            const std::size_t from = std::min(static_cast<std::size_t>(along), stops.size() - 2);
            c = mix(stops[from], stops[from + 1], along - static_cast<double>(from));
        }
        for (int col = 0; col < width; ++col)
            plot(x + col, y + row, c);
    }
    return true;
}

bool PictureScript::ellipse(Command& command) {
    double cx = 0;
    double cy = 0;
    double rx = 0;
    double ry = 0;
    // A disc is an ellipse whose two radii are the same number.
    command.tokens >> cx >> cy >> rx;
    if (command.verb == "ellipse")
        command.tokens >> ry;
    else
        ry = rx;
    std::string name;
    command.tokens >> name;
    sf::Color c;
    if (!command.tokens || rx <= 0 || ry <= 0) {
        command.error = "expected 'disc CX CY R C' or 'ellipse CX CY RX RY C'";
        return false;
    }
    if (!colour(name, c, command.error))
        return false;
    // Pixel centres inside the ellipse, grown by half a pixel so small discs come out round, not diamond-shaped.
    const double growX = rx + 0.5;
    const double growY = ry + 0.5;
    // The bounds are rounded outward, so no pixel is missed; the test inside decides which are
    // painted.
    for (int y = static_cast<int>(std::floor(cy - growY)); y <= static_cast<int>(std::ceil(cy + growY)); ++y) {
        for (int x = static_cast<int>(std::floor(cx - growX)); x <= static_cast<int>(std::ceil(cx + growX)); ++x) {
            // Pixel x has its centre at x + 0.5, so a whole-number centre lies between pixels: a
            // disc at 8 with radius 3 covers columns 5 to 10 at its middle, six wide. A centre of
            // 8.5 gives seven.
            const double dx = (x + 0.5 - cx) / growX;
            const double dy = (y + 0.5 - cy) / growY;
            if (dx * dx + dy * dy <= 1.0)
                plot(x, y, c);
        }
    }
    return true;
}

bool PictureScript::text(Command& command) {
    int x = 0;
    int y = 0;
    std::string name;
    int scale = 1;
    command.tokens >> x >> y >> name >> scale;
    sf::Color c;
    // The words follow the verb and four arguments, and keep the blanks between them.
    const std::string words = restAfterTokens(command.line, 5);
    if (!command.tokens || scale < 1 || words.empty()) {
        command.error = "expected '" + command.verb + " X Y C SCALE TEXT'";
        return false;
    }
    if (!colour(name, c, command.error))
        return false;
    // Every letter is looked up before any is painted, since paintText uses the rows without a
    // check.
    for (const char ch : words) {
        if (glyphs.find(ch) == nullptr) {
            command.error = std::string("no glyph for '") + ch + "'";
            return false;
        }
    }
    if (command.verb == "textc") {
        // Centred on x: the last letter's trailing gap column does not count.
        const int width = (static_cast<int>(words.size()) * GlyphSet::kAdvance - 1) * scale;
        x -= width / 2;
    }
    paintText(words, x, y, c, scale);
    return true;
}

// Takes lines up to `end`, without the blanks around them. Comments are not skipped here: a '#' is
// a cell like any other. On success the grid has at least one row and all its rows are equally
// long, which is what painting relies on to index them.
bool PictureScript::readGrid(std::istream& in, int& lineNumber, Grid& grid, std::string& error) {
    grid.clear();
    std::string line;
    while (std::getline(in, line)) {
        ++lineNumber;
        const std::size_t start = line.find_first_not_of(' ');
        const std::size_t stop = line.find_last_not_of(' ');
        if (start == std::string::npos) {
            error = "blank line inside a grid";
            return false;
        }
        const std::string row = line.substr(start, stop - start + 1);
        if (row == kEnd) {
            if (grid.empty())
                error = "empty grid";
            return !grid.empty();
        }
        if (!grid.empty() && row.size() != grid[0].size()) {
            error = "grid rows differ in length";
            return false;
        }
        // Colours are checked here, while the line being read is the one to blame.
        for (const char cell : row) {
            sf::Color unused;
            if (cell != Palette::kKeep && !colour(std::string(1, cell), unused, error))
                return false;
        }
        grid.push_back(row);
    }
    error = "grid without 'end'";
    return false;
}

// Names longer than one character fail here, so a colour argument must be exactly one palette
// character.
bool PictureScript::colour(const std::string& token, sf::Color& result, std::string& error) const {
    if (token.size() == 1 && palette.lookup(token[0], result))
        return true;
    error = "'" + token + "' is not a palette colour";
    return false;
}

// Needs at least one picture in `done`.
sf::Image& PictureScript::canvas() {
    return done.back().image;
}

void PictureScript::plot(int x, int y, const sf::Color& c) {
    const sf::Vector2u size = canvas().getSize();
    // Shapes may run past the picture's edges (a hill's foot, a cloud cut by the frame): those pixels are dropped.
    if (x < 0 || y < 0 || x >= static_cast<int>(size.x) || y >= static_cast<int>(size.y))
        return;
    canvas().setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), c);
}

bool PictureScript::paintGrid(const Grid& grid, int x, int y, bool mirror, int scale, std::string& error) {
    const int width = static_cast<int>(grid[0].size());
    for (int row = 0; row < static_cast<int>(grid.size()); ++row) {
        for (int col = 0; col < width; ++col) {
            // Mirrored, column 0 of a grid 4 wide shows cell 3; only the cells swap, so the grid
            // still starts at x.
            const char name = grid[row][mirror ? width - 1 - col : col];
            if (name == Palette::kKeep)
                continue;
            sf::Color c;
            if (!colour(std::string(1, name), c, error))
                return false;
            // Each cell becomes a square block: at scale 3, column 2 covers x + 6 to x + 8.
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx)
                    plot(x + col * scale + dx, y + row * scale + dy, c);
        }
    }
    return true;
}

void PictureScript::paintText(const std::string& text, int x, int y, const sf::Color& c, int scale) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Safe to follow only because `text` has already found a glyph for every character.
        const auto& rows = *glyphs.find(text[i]);
        // Letters advance by the glyph width plus its gap, scaled: the third letter at scale 2
        // starts 2 * 6 * 2 = 24 pixels right of x.
        const int left = x + static_cast<int>(i) * GlyphSet::kAdvance * scale;
        for (int row = 0; row < GlyphSet::kHeight; ++row)
            for (int col = 0; col < GlyphSet::kWidth; ++col)
                if (rows[row][col] == GlyphSet::kInk)
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx)
                            plot(left + col * scale + dx, y + row * scale + dy, c);
    }
}
