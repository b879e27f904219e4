#include "screens/TextFormat.h"

#include "core/Globals.h"
#include "core/SimulationStep.h"
#include "player/Pemble.h"
#include "screens/Lives.h"

#include <cstdio>

namespace {
constexpr std::size_t kScoreDigits = 6;
const sf::Vector2f kLivesCountPosition(590.f, 390.f);
}  // namespace

namespace {
// "m:ss.mmm", or "s.mmm" below a minute when `minutesAlways` is false.
std::string clockText(std::uint64_t steps, bool minutesAlways) {
    const std::uint64_t milliseconds = steps * 1000 / SimulationStep::kStepsPerSecond;
    const std::uint64_t minutes = milliseconds / 60000;
    const unsigned seconds = static_cast<unsigned>(milliseconds / 1000 % 60);
    const unsigned thousandths = static_cast<unsigned>(milliseconds % 1000);
    char text[48];
    if (minutes > 0 || minutesAlways) {
        std::snprintf(text, sizeof text, "%llu:%02u.%03u", static_cast<unsigned long long>(minutes), seconds,
                      thousandths);
    } else {
        std::snprintf(text, sizeof text, "%u.%03u", seconds, thousandths);
    }
    return text;
}
}  // namespace

std::string TextFormat::runTimeText(std::uint64_t steps) {
    return clockText(steps, true);
}

std::string TextFormat::gapText(std::int64_t steps) {
    const std::uint64_t size = steps < 0 ? 0 - static_cast<std::uint64_t>(steps) : static_cast<std::uint64_t>(steps);
    return (steps < 0 ? "-" : "+") + clockText(size, false);
}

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
