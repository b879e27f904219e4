#include "play/TimeAttackPlay.h"

Turn TimeAttackPlay::death(int, int) const {
    return {Turn::Screen::NewAttempt, Turn::Tally::Kept, ""};
}

Turn TimeAttackPlay::levelEnd(const std::string&, LevelLeft) {
    // The run ended at the pole, and the results show it; nothing is finished in the progress.
    return {Turn::Screen::Results, Turn::Tally::Kept, ""};
}

WayOfPlaying::Restart TimeAttackPlay::restart(bool) const {
    return Restart::NewAttempt;
}
