#pragma once

#include "play/WayOfPlaying.h"

#include <iosfwd>

class WorldRun;

// A world from the title's "start game": each level's end is noted in the progress and leads to the next level's
// lives screen with the lives, coins and score carried over; the last level's end is the victory.
class WorldPlay final : public WayOfPlaying {
public:
    // `run` is the session's, and `log` takes a failed progress write's line; both must outlive this.
    WorldPlay(WorldRun& run, std::ostream& log) : run(run), log(log) {}

    Turn levelEnd(const std::string& levelFile, LevelLeft how = LevelLeft::Finished) override;

private:
    WorldRun& run;
    std::ostream& log;
};
