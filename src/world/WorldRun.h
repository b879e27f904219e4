#pragma once

#include "world/Progress.h"
#include "world/World.h"

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>

// The levels of one world played one after another with lives: where the game is in the world, and what comes at
// a level's end. "start game" plays the world from its first level, each level's end leading to the next one's
// lives screen, and the last one's to the victory; a level chosen in the level select is played alone and leads
// back to the select. Finishing a level notes it in the player's progress.
class WorldRun {
public:
    // How the player left a level for the next: finished with the rules as designed (game speed aside), finished
    // with an assist on at some step of it (counted finished, marked so), or skipped from the pause menu (not
    // counted finished).
    enum class LevelLeft { Finished, FinishedWithAssists, Skipped };

    enum class Origin {
        Title,   // the whole world from its first level
        Select,  // one level, then back to the level select
    };

    // `progress` may be null (nothing is noted); not owned.
    WorldRun(World world, Progress* progress);

    // From the title: the world's first level that can be played.
    void startFromTitle();
    // From the level select: the level at `index`.
    void startFromSelect(std::size_t index);

    // The level being played.
    const std::string& levelFile() const;
    bool atALevel() const { return index < world.levels.size(); }
    Origin origin() const { return from; }
    const World& played() const { return world; }

    // The level being played has been left as `how` says: a finish is noted in the progress (`log` takes a
    // failed write's line), and the run goes on to the next level, which is given; none when the run ends here
    // (the world's last level, or a level chosen in the select).
    std::optional<std::string> finishLevel(const std::string& levelHash, std::ostream& log,
                                           LevelLeft how = LevelLeft::Finished);

private:
    World world;
    Progress* progress;
    std::size_t index = 0;
    Origin from = Origin::Title;
};
