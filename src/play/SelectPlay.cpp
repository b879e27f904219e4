#include "play/SelectPlay.h"

#include "replay/Replay.h"
#include "world/WorldRun.h"

#include <optional>

Turn SelectPlay::levelEnd(const std::string& levelFile, LevelLeft how) {
    // A run from the select is one level long; a world that ever goes on from one is played on.
    if (const std::optional<std::string> next = run.finishLevel(Replay::hashFile(levelFile), log, how)) {
        return {Turn::Screen::Lives, Turn::Tally::Kept, *next};
    }
    return {Turn::Screen::Select, Turn::Tally::Fresh, ""};
}
