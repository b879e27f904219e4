#pragma once

#include <cstdint>
#include <string>

class Pemble;

// How the screens turn numbers into text, and the lives count shown before every life.
class TextFormat {
public:
    static constexpr unsigned kHudCharacterSize = 30;

    // Base 10, leading minus when negative, no padding or grouping.
    static std::string decimalText(int value);
    // "x0" followed by the coin count: the hero turns every tenth coin into a life, so it is always one digit.
    static std::string coinCounterText(int coins);
    // At least six characters, padded with leading zeros; longer scores are never cut.
    static std::string scoreText(int score);
    // A time attack's time, "m:ss.mmm", from its whole number of steps (milliseconds cut, never rounded up).
    static std::string runTimeText(std::uint64_t steps);
    // A gap between two runs' times in steps, signed: "+1.250", "-0.333", "+1:02.500" from a minute on.
    static std::string gapText(std::int64_t steps);
    // Sets up the lives screen's count from the hero's lives; called by Lives::readyFor.
    static void setLivesText(const Pemble& hero);
};
