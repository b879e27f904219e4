#pragma once

#include <string>

// What comes after a moment of play (a death, the level's end, a quit): the screen the game goes on to, what becomes
// of the hero's lives, coins and score, and the level played next.
struct Turn {
    enum class Screen {
        Lives,       // the lives screen, then the level
        GameOver,    // the last life is gone
        TimeUp,      // the clock ran out
        YouWin,      // the victory
        Title,       // the main menu
        Select,      // the level select
        Results,     // the time attack's results
        NewAttempt,  // the level again at once, as a time attack's fresh attempt
    };
    // Kept: the lives, coins and score go on as they are. Fresh: a new game's (its lives, no coins, no score).
    enum class Tally { Kept, Fresh };

    Screen screen = Screen::Title;
    Tally tally = Tally::Kept;
    std::string nextLevel;  // the level played from now on; empty: the same one
};
