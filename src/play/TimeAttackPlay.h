#pragma once

#include "play/WayOfPlaying.h"

// A time attack, from the title or the level select (`from`): one life, no lives screen and no time bonus. A death,
// the clock running out and the restart action start the attempt again at once; the level's end shows the results;
// a quit goes back where the time attack was chosen.
class TimeAttackPlay final : public WayOfPlaying {
public:
    explicit TimeAttackPlay(Turn::Screen from) : from(from) {}

    bool waitsAfterDeath() const override { return false; }
    Turn death(int livesLeft, int clockLeft) const override;
    bool timeBonus() const override { return false; }
    Turn levelEnd(const std::string& levelFile, LevelLeft how = LevelLeft::Finished) override;
    Restart restart(bool paused) const override;
    bool skipOffered() const override { return false; }  // a run is the level from its start to its pole
    Turn::Screen menu() const override { return from; }
    bool timeAttack() const override { return true; }

private:
    Turn::Screen from;
};
