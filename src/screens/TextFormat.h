#pragma once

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
    // Sets up the lives screen's count from the hero's lives; called by Lives::readyFor.
    static void setLivesText(const Pemble& hero);
};
