#pragma once

#include "play/WayOfPlaying.h"

#include <iosfwd>

class WorldRun;

// A level chosen in the level select, played with lives: its end is noted in the progress and leads back to the
// select, as does a game over or a quit, each with a new game's tally.
class SelectPlay final : public WayOfPlaying {
public:
    // `run` is the session's, and `log` takes a failed progress write's line; both must outlive this.
    SelectPlay(WorldRun& run, std::ostream& log) : run(run), log(log) {}

    Turn levelEnd(const std::string& levelFile, LevelLeft how = LevelLeft::Finished) override;
    Turn::Screen menu() const override { return Turn::Screen::Select; }

private:
    WorldRun& run;
    std::ostream& log;
};
