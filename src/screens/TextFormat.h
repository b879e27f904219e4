#pragma once

#include <cstdint>
#include <string>

class Pemble;

// How the screens turn numbers into text, and the lives count shown before every life.
class TextFormat {
public:
    static constexpr unsigned kHudCharacterSize = 30;  // one of the game font's looks (GameFont)

    // Base 10, leading minus when negative, no padding or grouping.
    static std::string decimalText(int value);
    // "x0" followed by the coin count: the hero turns every tenth coin into a life, so it is always one digit.
    static std::string coinCounterText(int coins);
    // At least six characters, padded with leading zeros; longer scores are never cut.
    static std::string scoreText(int score);
    // A run's time as "m:ss.mmm", worked out from its whole count of simulation steps (never from a sum of seconds)
    // with the milliseconds cut, not rounded, so the time shown never beats the steps taken. Minutes go on past 59.
    static std::string runTimeText(std::uint64_t steps);
    // A gap to the best run, signed ("+" when behind, "-" when ahead, "+0.000" level): "s.mmm" under a minute,
    // "m:ss.mmm" from a minute on, cut to the millisecond like runTimeText.
    static std::string gapText(std::int64_t steps);
    // Sets up the lives screen's count from the hero's lives; called by Lives::readyFor.
    static void setLivesText(const Pemble& hero);
};
