#pragma once

#include <array>

// The player's assists: help the player chooses, each changeable while the game is paused. Every field at its
// default is the game as designed, and a game that never changes one plays exactly as one that has none; the level
// solver and the level check always play with the defaults. The game's rules read them from their thread's game
// (GameState), so a snapshot carries them and a game of its own starts from the designed rules.
struct Assists {
    static constexpr int kMaxGraceSteps = 24;  // a tenth of a second of steps, the most either grace may be
    // The steps of grace the options offer for each: as designed, then two, four and six frames of a 60 Hz display.
    static constexpr std::array<int, 4> kGraceChoices = {0, 8, 16, kMaxGraceSteps};

    bool invincible = false;    // enemies and pits cost the hero no life
    bool endlessLives = false;  // a life lost is never the last: the lives do not run out
    // A jump pressed this many steps after the hero walked off a ledge still jumps; 0 as designed.
    int ledgeGraceSteps = 0;
    // A jump pressed this many steps before the hero lands jumps as he lands; 0 as designed.
    int landingGraceSteps = 0;

    // True when every assist is off: the rules as designed.
    bool designed() const { return !invincible && !endlessLives && ledgeGraceSteps == 0 && landingGraceSteps == 0; }
    bool operator==(const Assists& other) const {
        return invincible == other.invincible && endlessLives == other.endlessLives &&
               ledgeGraceSteps == other.ledgeGraceSteps && landingGraceSteps == other.landingGraceSteps;
    }
    bool operator!=(const Assists& other) const { return !(*this == other); }
};
