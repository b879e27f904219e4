#include "screens/TextFormat.h"

#include "core/Globals.h"
#include "core/SimulationStep.h"
#include "player/Pemble.h"
#include "screens/Lives.h"

#include <cstdio>

namespace {
constexpr std::size_t kScoreDigits = 6;
const sf::Vector2f kLivesCountPosition(590.f, 390.f);
constexpr std::uint64_t kMillisecondsPerSecond = 1000;
constexpr std::uint64_t kSecondsPerMinute = 60;

// "m:ss.mmm", or "s.mmm" when `withMinutes` is false and the time is under a minute. Whole seconds, then the
// thousandths of the steps left over, cut: exact for any count, with no 4.1666 ms per step to drift over a long run
// and no product to overflow.
std::string clockText(std::uint64_t steps, bool withMinutes) {
    const std::uint64_t perSecond = SimulationStep::kStepsPerSecond;
    const std::uint64_t seconds = steps / perSecond;
    const auto thousandths = static_cast<unsigned>(steps % perSecond * kMillisecondsPerSecond / perSecond);
    char text[48];
    if (!withMinutes && seconds < kSecondsPerMinute) {
        std::snprintf(text, sizeof text, "%u.%03u", static_cast<unsigned>(seconds), thousandths);
    } else {
        std::snprintf(text, sizeof text, "%llu:%02u.%03u", static_cast<unsigned long long>(seconds / kSecondsPerMinute),
                      static_cast<unsigned>(seconds % kSecondsPerMinute), thousandths);
    }
    return text;
}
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

std::string TextFormat::runTimeText(std::uint64_t steps) {
    return clockText(steps, true);
}

std::string TextFormat::gapText(std::int64_t steps) {
    // The size of the gap taken in unsigned arithmetic, so that even the most negative count has one.
    const std::uint64_t size = steps < 0 ? 0 - static_cast<std::uint64_t>(steps) : static_cast<std::uint64_t>(steps);
    return (steps < 0 ? "-" : "+") + clockText(size, false);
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
