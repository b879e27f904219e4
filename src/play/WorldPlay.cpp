/*
 * Leads from a finished level to the next one's lives screen, or to the base victory when none
 * follows.
 */
#include "play/WorldPlay.h"

#include "replay/Replay.h"
#include "world/WorldRun.h"

#include <optional>

Turn WorldPlay::levelEnd(const std::string& levelFile, LevelLeft how) {
    if (const std::optional<std::string> next = run.finishLevel(Replay::hashFile(levelFile), log, how)) {
        return {Turn::Screen::Lives, Turn::Tally::Kept, *next};
    }
    return WayOfPlaying::levelEnd(levelFile, how);
}
