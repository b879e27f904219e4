#include "PictureScript.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace {
constexpr int kMaxIncludeDepth = 8;   // deeper than any honest source needs: catches include loops
constexpr int kMaxPictureSide = 2048; // the game's pictures are small; a larger size is a typo
const std::string kEnd = "end";

// Text of a command line after its first `count` tokens, with the separating blanks dropped.
std::string restAfterTokens(const std::string& line, int count)
{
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

sf::Color mix(const sf::Color& a, const sf::Color& b, double t)
{
    const auto channel = [t](sf::Uint8 from, sf::Uint8 to) {
        return static_cast<sf::Uint8>(std::lround(from + (to - from) * t));
    };
    return sf::Color(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a));
}
} // namespace

PictureScript::PictureScript(const Palette& palette, const GlyphSet& glyphs, std::string sourceDir)
    : palette(palette), glyphs(glyphs), sourceDir(std::move(sourceDir))
{
}

bool PictureScript::run(const std::string& name, std::string& error)
{
    std::ifstream in(sourceDir + "/" + name);
    if (!in) {
        error = "cannot read " + sourceDir + "/" + name;
        return false;
    }
    return runStream(in, name, error);
}

bool PictureScript::runStream(std::istream& in, const std::string& name, std::string& error)
{
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos || line[start] == '#')
            continue;
        std::string fault;
        if (!command(line.substr(start), in, lineNumber, fault)) {
            error = name + ":" + std::to_string(lineNumber) + ": " + fault;
            return false;
        }
    }
    return true;
}

bool PictureScript::command(const std::string& line, std::istream& in, int& lineNumber, std::string& error)
{
    std::istringstream tokens(line);
    std::string verb;
    tokens >> verb;
    const bool needsCanvas = verb != "picture" && verb != "define" && verb != "include";
    if (needsCanvas && done.empty()) {
        error = "'" + verb + "' before any 'picture'";
        return false;
    }

    if (verb == "picture") {
        int width = 0;
        int height = 0;
        tokens >> width >> height;
        const std::string path = restAfterTokens(line, 3);
        if (!tokens || width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
            path.empty()) {
            error = "expected 'picture W H PATH'";
            return false;
        }
        done.push_back({path, sf::Image()});
        done.back().image.create(static_cast<unsigned>(width), static_cast<unsigned>(height), sf::Color::Transparent);
        return true;
    }
    if (verb == "include") {
        std::string name;
        tokens >> name;
        if (++includeDepth > kMaxIncludeDepth) {
            error = "includes nest too deep";
            return false;
        }
        const bool ok = run(name, error);
        --includeDepth;
        return ok;
    }
    if (verb == "define") {
        std::string name;
        tokens >> name;
        if (name.empty()) {
            error = "expected 'define NAME'";
            return false;
        }
        return readGrid(in, lineNumber, defines[name], error);
    }
    if (verb == "grid") {
        int x = 0;
        int y = 0;
        tokens >> x >> y;
        if (!tokens) {
            error = "expected 'grid X Y'";
            return false;
        }
        Grid grid;
        return readGrid(in, lineNumber, grid, error) && paintGrid(grid, x, y, false, 1, error);
    }
    if (verb == "stamp" || verb == "tile") {
        std::string name;
        int x = 0;
        int y = 0;
        tokens >> name >> x >> y;
        if (!tokens || defines.count(name) == 0) {
            error = "expected '" + verb + " NAME X Y ...' with a defined NAME";
            return false;
        }
        const Grid& grid = defines[name];
        if (verb == "tile") {
            // Repeats the grid over the rectangle, cut at its right and bottom edges.
            int width = 0;
            int height = 0;
            tokens >> width >> height;
            if (!tokens || grid.empty() || grid[0].empty()) {
                error = "expected 'tile NAME X Y W H'";
                return false;
            }
            const int tileHeight = static_cast<int>(grid.size());
            const int tileWidth = static_cast<int>(grid[0].size());
            for (int row = 0; row < height; ++row) {
                for (int col = 0; col < width; ++col) {
                    sf::Color c;
                    const char cell = grid[row % tileHeight][col % tileWidth];
                    if (cell == Palette::kKeep)
                        continue;
                    if (!colour(std::string(1, cell), c, error))
                        return false;
                    plot(x + col, y + row, c);
                }
            }
            return true;
        }
        bool mirror = false;
        int scale = 1;
        std::string option;
        while (tokens >> option) {
            if (option == "mirror") {
                mirror = true;
            } else if (option.rfind("x", 0) == 0 && option.size() > 1) {
                scale = std::stoi(option.substr(1));
            } else {
                error = "unknown stamp option '" + option + "'";
                return false;
            }
        }
        return paintGrid(grid, x, y, mirror, scale, error);
    }
    if (verb == "rect" || verb == "gradient") {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        tokens >> x >> y >> width >> height;
        std::vector<sf::Color> stops;
        std::string name;
        while (tokens >> name) {
            stops.emplace_back();
            if (!colour(name, stops.back(), error))
                return false;
        }
        const std::size_t wanted = verb == "rect" ? 1 : 2;
        if (width < 0 || height < 0 || stops.size() < wanted || (verb == "rect" && stops.size() != 1)) {
            error = "expected '" + verb + " X Y W H C" + (verb == "rect" ? "'" : " C ...'");
            return false;
        }
        for (int row = 0; row < height; ++row) {
            // A vertical blend through the colour stops, evenly spaced from the top row to the bottom row.
            sf::Color c = stops[0];
            if (stops.size() > 1 && height > 1) {
                const double along = static_cast<double>(row) / (height - 1) * static_cast<double>(stops.size() - 1);
                const std::size_t from = std::min(static_cast<std::size_t>(along), stops.size() - 2);
                c = mix(stops[from], stops[from + 1], along - static_cast<double>(from));
            }
            for (int col = 0; col < width; ++col)
                plot(x + col, y + row, c);
        }
        return true;
    }
    if (verb == "disc" || verb == "ellipse") {
        double cx = 0;
        double cy = 0;
        double rx = 0;
        double ry = 0;
        tokens >> cx >> cy >> rx;
        if (verb == "ellipse")
            tokens >> ry;
        else
            ry = rx;
        std::string name;
        tokens >> name;
        sf::Color c;
        if (!tokens || rx <= 0 || ry <= 0) {
            error = "expected 'disc CX CY R C' or 'ellipse CX CY RX RY C'";
            return false;
        }
        if (!colour(name, c, error))
            return false;
        // Pixel centres inside the ellipse, grown by half a pixel so small discs come out round, not diamond-shaped.
        const double growX = rx + 0.5;
        const double growY = ry + 0.5;
        for (int y = static_cast<int>(std::floor(cy - growY)); y <= static_cast<int>(std::ceil(cy + growY)); ++y) {
            for (int x = static_cast<int>(std::floor(cx - growX)); x <= static_cast<int>(std::ceil(cx + growX)); ++x) {
                const double dx = (x + 0.5 - cx) / growX;
                const double dy = (y + 0.5 - cy) / growY;
                if (dx * dx + dy * dy <= 1.0)
                    plot(x, y, c);
            }
        }
        return true;
    }
    if (verb == "text" || verb == "textc") {
        int x = 0;
        int y = 0;
        std::string name;
        int scale = 1;
        tokens >> x >> y >> name >> scale;
        sf::Color c;
        const std::string text = restAfterTokens(line, 5);
        if (!tokens || scale < 1 || text.empty()) {
            error = "expected '" + verb + " X Y C SCALE TEXT'";
            return false;
        }
        if (!colour(name, c, error))
            return false;
        for (const char ch : text) {
            if (glyphs.find(ch) == nullptr) {
                error = std::string("no glyph for '") + ch + "'";
                return false;
            }
        }
        if (verb == "textc") {
            // Centred on x: the last letter's trailing gap column does not count.
            const int width = (static_cast<int>(text.size()) * GlyphSet::kAdvance - 1) * scale;
            x -= width / 2;
        }
        paintText(text, x, y, c, scale);
        return true;
    }
    error = "unknown command '" + verb + "'";
    return false;
}

bool PictureScript::readGrid(std::istream& in, int& lineNumber, Grid& grid, std::string& error)
{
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

bool PictureScript::colour(const std::string& token, sf::Color& result, std::string& error) const
{
    if (token.size() == 1 && palette.lookup(token[0], result))
        return true;
    error = "'" + token + "' is not a palette colour";
    return false;
}

sf::Image& PictureScript::canvas()
{
    return done.back().image;
}

void PictureScript::plot(int x, int y, const sf::Color& c)
{
    const sf::Vector2u size = canvas().getSize();
    // Shapes may run past the picture's edges (a hill's foot, a cloud cut by the frame): those pixels are dropped.
    if (x < 0 || y < 0 || x >= static_cast<int>(size.x) || y >= static_cast<int>(size.y))
        return;
    canvas().setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), c);
}

bool PictureScript::paintGrid(const Grid& grid, int x, int y, bool mirror, int scale, std::string& error)
{
    const int width = static_cast<int>(grid[0].size());
    for (int row = 0; row < static_cast<int>(grid.size()); ++row) {
        for (int col = 0; col < width; ++col) {
            const char name = grid[row][mirror ? width - 1 - col : col];
            if (name == Palette::kKeep)
                continue;
            sf::Color c;
            if (!colour(std::string(1, name), c, error))
                return false;
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx)
                    plot(x + col * scale + dx, y + row * scale + dy, c);
        }
    }
    return true;
}

void PictureScript::paintText(const std::string& text, int x, int y, const sf::Color& c, int scale)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto& rows = *glyphs.find(text[i]);
        const int left = x + static_cast<int>(i) * GlyphSet::kAdvance * scale;
        for (int row = 0; row < GlyphSet::kHeight; ++row)
            for (int col = 0; col < GlyphSet::kWidth; ++col)
                if (rows[row][col] == GlyphSet::kInk)
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx)
                            plot(left + col * scale + dx, y + row * scale + dy, c);
    }
}
