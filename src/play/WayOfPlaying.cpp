/*
 * Gives the rules of a game with lives, which each way of playing overrides where it differs.
 */
#include "play/WayOfPlaying.h"

Turn WayOfPlaying::death(int livesLeft, int clockLeft) const {
    // Asked before the clock, so a last life lost to time is game over.
    if (livesLeft <= 0) {
        return {Turn::Screen::GameOver, Turn::Tally::Fresh, ""};
    }
    return {clockLeft > 0 ? Turn::Screen::Lives : Turn::Screen::TimeUp, Turn::Tally::Kept, ""};
}

Turn WayOfPlaying::levelEnd(const std::string&, LevelLeft) {
    return {Turn::Screen::YouWin, Turn::Tally::Fresh, ""};
}

WayOfPlaying::Restart WayOfPlaying::restart(bool paused) const {
    return paused ? Restart::LoseALife : Restart::Nothing;
}

Turn WayOfPlaying::quit() const {
    return {menu(), Turn::Tally::Fresh, ""};
}
