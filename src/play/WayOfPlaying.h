#pragma once

#include "play/Turn.h"
#include "world/WorldRun.h"

#include <string>

// How the level on the screen is being played: alone, through a world, from the level select, as a time attack or
// as the editor's test play. The level's screen plays the rules and the waits; at a death, at the level's end, at a
// restart and at a quit it asks its way of playing what comes next. The rules of a game with lives are the ones
// given here; each way changes only what it plays differently.
class WayOfPlaying {
public:
    enum class Restart {
        Nothing,     // the restart action has no meaning here
        NewAttempt,  // the time attack's attempt again from its start
        ReadAgain,   // the level rebuilt from its file, read anew, the hero at its start
        LoseALife,   // the level again as after any death
    };

    virtual ~WayOfPlaying() = default;

    // Whether the hero's death is first watched for the death's wait; the answer comes after it.
    virtual bool waitsAfterDeath() const { return true; }
    // After a death, with `livesLeft` lives and the level clock's whole value at `clockLeft`: the lives screen while
    // lives and time are left, the time-up screen when the clock ran out, the game-over screen after the last life.
    virtual Turn death(int livesLeft, int clockLeft) const;
    // Whether the clock left at the level's end counts down into points first.
    virtual bool timeBonus() const { return true; }
    // The level of `levelFile` has been left as `how` says (finished, or skipped from the pause menu, which goes
    // where finishing goes): the victory, with a new game's tally.
    using LevelLeft = WorldRun::LevelLeft;
    virtual Turn levelEnd(const std::string& levelFile, LevelLeft how = LevelLeft::Finished);
    // Whether the pause menu may offer to skip the level after enough losses in it.
    virtual bool skipOffered() const { return true; }
    // The restart action, in play or from the pause menu (`paused`): a life lost from the pause, nothing in play.
    virtual Restart restart(bool paused) const;
    // Where a game ends or is left for: the title.
    virtual Turn::Screen menu() const { return Turn::Screen::Title; }
    virtual bool timeAttack() const { return false; }

    // The pause menu's quit: the menu, with a new game's tally.
    Turn quit() const;
};
