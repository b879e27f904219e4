#include "screens/TextFormat.h"

#include "core/Globals.h"
#include "player/Pemble.h"
#include "screens/Lives.h"

namespace {
constexpr std::size_t kScoreDigits = 6;
const sf::Vector2f kLivesCountPosition(590.f, 390.f);
}  // namespace

std::string TextFormat::decimalText(int value) {
    return std::to_string(value);
}

std::string TextFormat::coinCounterText(int coins) {
    return "x0" + decimalText(coins);
}

std::string TextFormat::scoreText(int score) {
    std::string text = decimalText(score);
    if (text.size() < kScoreDigits) {
        text.insert(0, kScoreDigits - text.size(), '0');
    }
    return text;
}

void TextFormat::setLivesText(const Pemble& hero) {
    if (lives == nullptr) {
        return;
    }
    sf::Text& count = lives->countText;
    count.setFont(lives->font);
    count.setCharacterSize(kHudCharacterSize);
    count.setFillColor(sf::Color::White);
    count.setString(decimalText(hero.lifeCount));
    count.setPosition(kLivesCountPosition);
}
