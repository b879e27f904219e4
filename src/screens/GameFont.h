#pragma once

#include <SFML/Graphics/Font.hpp>

#include <memory>
#include <string>
#include <vector>

// The lettering of one game: the font every screen of a session draws with, loaded once for the session and kept
// outside its memory (GameMemory), with every glyph the game can ever draw made before the game can be copied.
//
// Why: the library makes a glyph the first time a text asks for it, drawing it into a texture page of its font and
// growing that page (a new texture, the old one deleted) when it is full. Made in the game's memory, a glyph first
// asked for after a snapshot would be forgotten by a restore, and a page grown since would be put back naming a
// deleted texture. So the rule: the font is the process's, and nothing the game draws ever adds a glyph to it. Every
// text the game draws is in one of `kLooks`, and every character a text can hold is one of `codePoints()`; a new
// size or outline of text is added to `kLooks` first. A font whose pages still changed (`grown`) is a broken rule,
// and a snapshot refuses it.
class GameFont {
public:
    // The sizes and outlines of every text the screens draw.
    struct Look {
        unsigned size;
        float outline;
    };
    static constexpr unsigned kTextSize = 30;   // the menus and the heads-up display
    static constexpr unsigned kLargeSize = 60;  // the level's name before each life
    static constexpr float kOutline = 2.f;      // the time attack's timer and gap, over the moving level
    static constexpr Look kLooks[] = {{kTextSize, 0.f}, {kTextSize, kOutline}, {kLargeSize, 0.f}};

    // Loads `file` and makes every glyph of every look; the screens built on this thread from now on, until it is
    // destroyed, draw with it. A file that cannot be read is said once, as a screen's own load would say it.
    explicit GameFont(const std::string& file);
    ~GameFont();
    GameFont(const GameFont&) = delete;
    GameFont& operator=(const GameFont&) = delete;

    const sf::Font& font() const { return *kept; }
    // True when a page of the font changed since its glyphs were made: a text drew a glyph it did not have.
    bool grown() const;

    // The font of the game being built or played on this thread; null when there is none (a screen a test builds
    // on its own loads its font itself).
    static const sf::Font* ofThisThread();
    // Every character a text made from a string of bytes can hold: the library reads each byte on its own, through
    // the program's locale.
    static std::vector<sf::Uint32> codePoints();

private:
    struct Page {
        unsigned size;
        unsigned handle;  // the page's texture
        unsigned width;
        unsigned height;
    };
    std::unique_ptr<sf::Font> kept;  // allocated outside every game's memory
    std::vector<Page> pages;         // as they stood once every glyph was made
    const GameFont* before;          // the thread's font before this one
};
