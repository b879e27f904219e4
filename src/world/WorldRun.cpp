/*
 * Holds a position in a world's level list: the start methods set it, finishLevel moves it on, and
 * an index of levels.size() stands for no level.
 */
#include "world/WorldRun.h"

#include <utility>

WorldRun::WorldRun(World world, Progress* progress) : world(std::move(world)), progress(progress) {
    // The parameter hides the member and has been moved from, so this-> is needed.
    index = this->world.first();
}

void WorldRun::startFromTitle() {
    from = Origin::Title;
    index = world.first();
}

void WorldRun::startFromSelect(std::size_t chosen) {
    from = Origin::Select;
    index = chosen < world.levels.size() && world.levels[chosen].playable() ? chosen : world.levels.size();
}

const std::string& WorldRun::levelFile() const {
    static const std::string none;
    return atALevel() ? world.levels[index].file : none;
}

std::optional<std::string> WorldRun::finishLevel(const std::string& levelHash, std::ostream& log, LevelLeft how) {
    if (progress != nullptr && how != LevelLeft::Skipped) {
        progress->markFinished(levelHash, log, how == LevelLeft::FinishedWithAssists);
    }
    // A finish is noted by now, even when the run stops here; index then stays.
    if (from == Origin::Select || !atALevel()) {
        return std::nullopt;
    }
    const std::size_t next = world.next(index);
    if (next >= world.levels.size()) {
        return std::nullopt;
    }
    index = next;
    return world.levels[index].file;
}
