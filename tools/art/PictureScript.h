#pragma once

#include "GlyphSet.h"
#include "Palette.h"

#include <SFML/Graphics/Image.hpp>

#include <istream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// Paints the game's pictures from a picture source: a short list of drawing commands and pixel grids in palette
// characters (the format is described in tools/art/README.md). One source may paint several pictures.
class PictureScript {
public:
    struct Picture {
        std::string path;  // relative to the repository root
        sf::Image image;
    };

    PictureScript(const Palette& palette, const GlyphSet& glyphs, std::string sourceDir);

    // Runs the source file `name` (relative to the source folder); false with `error` set on the first fault.
    bool run(const std::string& name, std::string& error);
    const std::vector<Picture>& pictures() const { return done; }

private:
    using Grid = std::vector<std::string>;

    // One command line being carried out: its verb, its whole text, its tokens after the verb, and the source it
    // came from, for the commands that read a grid from the lines that follow.
    struct Command {
        const std::string& verb;
        const std::string& line;
        std::istringstream& tokens;
        std::istream& in;
        int& lineNumber;
        std::string& error;
    };

    bool runStream(std::istream& in, const std::string& name, std::string& error);
    // Carries out one command line by its verb; false with `error` set on a fault.
    bool command(const std::string& line, std::istream& in, int& lineNumber, std::string& error);
    // One step per verb.
    bool startPicture(Command& command);                          // picture W H PATH
    bool includeSource(Command& command);                         // include NAME
    bool defineGrid(Command& command);                            // define NAME, then a grid
    bool paintGridCommand(Command& command);                      // grid X Y, then a grid
    bool stamp(Command& command);                                 // stamp NAME X Y [mirror] [xN]
    bool tile(Command& command);                                  // tile NAME X Y W H
    bool fill(Command& command);                                  // rect X Y W H C, gradient X Y W H C C ...
    bool ellipse(Command& command);                               // disc CX CY R C, ellipse CX CY RX RY C
    bool text(Command& command);                                  // text X Y C SCALE TEXT, textc (centred on X)
    const Grid* definedGridAt(Command& command, int& x, int& y);  // NAME X Y of stamp and tile
    bool readGrid(std::istream& in, int& lineNumber, Grid& grid, std::string& error);
    bool colour(const std::string& token, sf::Color& result, std::string& error) const;

    sf::Image& canvas();  // the picture being painted
    void plot(int x, int y, const sf::Color& c);
    bool paintGrid(const Grid& grid, int x, int y, bool mirror, int scale, std::string& error);
    void paintText(const std::string& text, int x, int y, const sf::Color& c, int scale);

    const Palette& palette;
    const GlyphSet& glyphs;
    std::string sourceDir;
    std::map<std::string, Grid> defines;  // named grids shared by every picture of the run
    std::vector<Picture> done;
    int includeDepth = 0;
};
