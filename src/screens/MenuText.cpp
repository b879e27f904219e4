/*
 * Draws menu text one line per call and upper-cases names for it; the only shared state is the
 * constant palette.
 */
#include "screens/MenuText.h"

#include <SFML/Graphics/Text.hpp>

#include <algorithm>
#include <cctype>

const sf::Color MenuText::kWhite(0xff, 0xff, 0xff);
const sf::Color MenuText::kGold(0xf2, 0xc2, 0x30);
const sf::Color MenuText::kStone(0xce, 0xc6, 0xe0);
const sf::Color MenuText::kInk(0x1a, 0x14, 0x23);
const sf::Color MenuText::kPanel(0x3b, 0x2f, 0x4a);
const sf::Color MenuText::kClash(0xe0, 0x53, 0x3a);
const sf::Color MenuText::kAhead(80, 220, 90);
const sf::Color MenuText::kBehind(235, 70, 60);

void MenuText::draw(sf::RenderTarget& target, const sf::Font& font, const std::string& text, float x, float y,
                    const sf::Color& colour) {
    // Built anew for each call, so the font need only outlive the draw.
    sf::Text shown(text, font, kSize);
    shown.setPosition(x, y);
    shown.setFillColor(colour);
    target.draw(shown);
}

std::string MenuText::upper(std::string text) {
    // The unsigned char matters: std::toupper is undefined for negative values other than EOF,
    // which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}
