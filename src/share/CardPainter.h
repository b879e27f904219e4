#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <string>
#include <vector>

// What the world's card and the export's card draw alike: their panel, their text in the menus' font (capitals
// only, no double quote), the marks of a level proven or not (a sign and words, never colour alone), the bar of
// how far the proofs have come, and their buttons.
class CardPainter {
public:
    static constexpr float kLetterWidth = 18.f;  // the menus' font at its size
    static constexpr float kLeft = 60.f;
    static constexpr float kLine = 34.f;
    static constexpr std::size_t kLetters = 50;
    static constexpr float kMarkWidth = 34.f;
    static constexpr float kButtonTop = 706.f;

    // `text` as the font can show it.
    static std::string shown(const std::string& text);
    // `text` in lines of at most `letters`, broken at spaces (a longer word goes on over the next lines), at most
    // `most` lines.
    static std::vector<std::string> wrapped(const std::string& text, std::size_t letters, std::size_t most);
    // Where the button at `place` from the left is drawn, in picture pixels.
    static sf::FloatRect buttonBox(int place);

    static void panel(sf::RenderTarget& target);
    static void text(sf::RenderTarget& target, const sf::Font& font, const std::string& line, float x, float y,
                     const sf::Color& colour);
    // A tick whose lower corner is at `corner`; a warning sign whose top-left corner is at `at`.
    static void tick(sf::RenderTarget& target, sf::Vector2f corner);
    static void warning(sf::RenderTarget& target, sf::Vector2f at);
    // The bar at `top`, `part` (0 to 1) of it filled.
    static void bar(sf::RenderTarget& target, float top, float part);
    static void button(sf::RenderTarget& target, const sf::Font& font, int place, const std::string& label,
                       bool focused);
};
