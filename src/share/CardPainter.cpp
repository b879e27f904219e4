/*
 * Draws the shared pieces of the cards in picture pixels and keeps no state between calls. panel()
 * comes first in a frame because it clears the target; the other pieces go on top in whatever
 * order the card needs. buttonBox() is the one source of a button's place: button() draws there
 * and CardControls tests the pointer against it, so the two move together.
 */
#include "share/CardPainter.h"

#include "screens/Letterbox.h"
#include "screens/MenuText.h"

#include <SFML/Graphics/ConvexShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>

#include <algorithm>
#include <utility>

namespace {

constexpr float kButtonWidth = 220.f;
constexpr float kButtonHeight = 40.f;
// From one button's left edge to the next, so 40 pixels stay free between them.
constexpr float kButtonPitch = 260.f;
constexpr float kBarWidth = 904.f;
constexpr float kBarHeight = 20.f;

}  // namespace

std::string CardPainter::shown(const std::string& text) {
    std::string out = MenuText::upper(text);
    std::replace(out.begin(), out.end(), '"', '\'');
    return out;
}

// Words gather in `line` until the next one would not fit. With 10 letters, "open the door" gives
// "open the" and then "door", as 8 + 1 + 4 is 13. Runs of spaces count as one break, because an
// empty word adds nothing.
std::vector<std::string> CardPainter::wrapped(const std::string& text, std::size_t letters, std::size_t most) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size() && lines.size() < most) {
        const std::size_t end = text.find(' ', at);
        std::string word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        if (!line.empty() && line.size() + 1 + word.size() > letters) {
            lines.push_back(line);
            line.clear();
        }
        // A word longer than a line (a folder's path) goes on over as many lines as it needs.
        while (word.size() > letters - line.size() && lines.size() < most) {
            // A word of 25 letters at 10 to a line fills two lines here and leaves its last 5 in
            // `word`, to be joined by the words that follow.
            const std::size_t room = letters - line.size() - (line.empty() ? 0 : 1);
            lines.push_back(line + (line.empty() ? "" : " ") + word.substr(0, room));
            line.clear();
            word = word.substr(room);
        }
        line += (line.empty() || word.empty() ? "" : " ") + word;
    }
    // Text past `most` lines is dropped without a mark.
    if (!line.empty() && lines.size() < most) {
        lines.push_back(line);
    }
    return lines;
}

sf::FloatRect CardPainter::buttonBox(int place) {
    return {kLeft + static_cast<float>(place) * kButtonPitch, kButtonTop, kButtonWidth, kButtonHeight};
}

void CardPainter::panel(sf::RenderTarget& target) {
    target.clear(MenuText::kInk);
    sf::RectangleShape back({Letterbox::kPictureWidth - 2.f * (kLeft - 20.f), Letterbox::kPictureHeight - 20.f});
    back.setPosition(kLeft - 20.f, 10.f);
    back.setFillColor(MenuText::kPanel);
    back.setOutlineColor(MenuText::kGold);
    back.setOutlineThickness(3.f);
    target.draw(back);
}

void CardPainter::text(sf::RenderTarget& target, const sf::Font& font, const std::string& line, float x, float y,
                       const sf::Color& colour) {
    // Cuts at 52 letters, so a line from wrapped() at kLetters passes whole.
    MenuText::draw(target, font, line.substr(0, kLetters + 2), x, y, colour);
}

void CardPainter::tick(sf::RenderTarget& target, sf::Vector2f corner) {
    for (const auto& [length, degrees] : {std::pair{12.f, 225.f}, std::pair{26.f, 305.f}}) {
        sf::RectangleShape stroke({length, 5.f});
        // Half the stroke's thickness: both strokes turn about the middle of their end and meet at
        // the corner. Angles run clockwise on the screen, so 225 degrees points up and left, and
        // 305 up and right.
        stroke.setOrigin(0.f, 2.5f);
        stroke.setPosition(corner);
        stroke.setRotation(degrees);
        stroke.setFillColor(MenuText::kAhead);
        target.draw(stroke);
    }
}

void CardPainter::warning(sf::RenderTarget& target, sf::Vector2f at) {
    constexpr float kSide = 26.f;
    sf::ConvexShape sign(3);
    sign.setPoint(0, {at.x + kSide / 2.f, at.y});
    sign.setPoint(1, {at.x + kSide, at.y + kSide});
    sign.setPoint(2, {at.x, at.y + kSide});
    sign.setFillColor(MenuText::kGold);
    sign.setOutlineColor(MenuText::kInk);
    sign.setOutlineThickness(2.f);
    target.draw(sign);
    for (const sf::FloatRect& part :
         {sf::FloatRect(kSide / 2.f - 2.f, 8.f, 4.f, 10.f), sf::FloatRect(kSide / 2.f - 2.f, 20.f, 4.f, 4.f)}) {
        sf::RectangleShape piece({part.width, part.height});
        piece.setPosition(at.x + part.left, at.y + part.top);
        piece.setFillColor(MenuText::kInk);
        target.draw(piece);
    }
}

void CardPainter::bar(sf::RenderTarget& target, float top, float part) {
    sf::RectangleShape frame({kBarWidth, kBarHeight});
    frame.setPosition(kLeft, top);
    frame.setFillColor(MenuText::kInk);
    frame.setOutlineColor(MenuText::kStone);
    frame.setOutlineThickness(2.f);
    target.draw(frame);
    // Progress outside 0 to 1 would otherwise draw past the frame or to its left.
    sf::RectangleShape filled({kBarWidth * std::clamp(part, 0.f, 1.f), kBarHeight});
    filled.setPosition(kLeft, top);
    filled.setFillColor(MenuText::kAhead);
    target.draw(filled);
}

void CardPainter::button(sf::RenderTarget& target, const sf::Font& font, int place, const std::string& label,
                         bool focused) {
    const sf::FloatRect box = buttonBox(place);
    sf::RectangleShape frame({box.width, box.height});
    frame.setPosition(box.left, box.top);
    frame.setFillColor(MenuText::kInk);
    frame.setOutlineColor(focused ? MenuText::kGold : MenuText::kStone);
    // The outline grows outward, so the focused button looks larger while the box that takes the
    // click stays the same.
    frame.setOutlineThickness(focused ? 4.f : 2.f);
    target.draw(frame);
    text(target, font, label, box.left + 14.f, box.top + 2.f, focused ? MenuText::kGold : MenuText::kWhite);
}
