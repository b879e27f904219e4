#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <string>

// The lettering of the menus drawn by the game (options, a time attack's results and its HUD): the palette of the
// menus' pictures, and a line of text in it.
class MenuText {
public:
    static constexpr unsigned kSize = 30;

    static const sf::Color kWhite;
    static const sf::Color kGold;    // values, the focus frame
    static const sf::Color kStone;   // hints, column names
    static const sf::Color kInk;     // outlines
    static const sf::Color kPanel;   // the calm panel behind the title's buttons and the pause menu
    static const sf::Color kClash;   // a key bound twice
    static const sf::Color kAhead;   // a time attack's gap when ahead of the best
    static const sf::Color kBehind;  // and when behind

    // `text` at (`x`, `y`), its top-left corner, in the menus' size.
    static void draw(sf::RenderTarget& target, const sf::Font& font, const std::string& text, float x, float y,
                     const sf::Color& colour);
    // The font has capitals only: names the settings spell in lower case ("Space", "button 7") are shown this way.
    static std::string upper(std::string text);
};
