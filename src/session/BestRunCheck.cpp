#include "session/BestRunCheck.h"

#include "core/GameMemory.h"
#include "core/Globals.h"
#include "replay/ReplayPlayer.h"
#include "screens/MainGame.h"
#include "session/Session.h"

#include <exception>
#include <string>
#include <thread>

namespace {

BestRunCheck::Result checkHere(const std::string& levelFile, std::uint64_t runSteps, const Replay& replay) {
    BestRunCheck::Result result;
    Session session(nullptr, levelFile);
    ReplayPlayer player(replay);
    // The run is over at the pole; the walk into the castle adds nothing to check.
    session.playBack(player, [] { return mainGame->timeAttack && mainGame->run.reachedPole(); });
    const TimeAttackRun& run = mainGame->run;
    if (!mainGame->timeAttack) {
        result.problem = "it never starts a time attack";
    } else if (!run.reachedPole()) {
        result.problem = "it does not reach the pole";
    } else if (run.runSteps != runSteps) {
        result.problem =
            "it reaches the pole in " + std::to_string(run.runSteps) + " steps, not " + std::to_string(runSteps);
    } else {
        result.path = run.path;
    }
    return result;
}

}  // namespace

BestRunCheck::Result BestRunCheck::check(const std::string& levelFile, std::uint64_t runSteps, const Replay& replay) {
    if (const std::string mismatch = replay.levelMismatch(levelFile); !mismatch.empty()) {
        Result result;
        result.problem = mismatch;
        return result;
    }
    Result result;
    std::exception_ptr failed;
    // The thread is the process's: its start-up state is not a part of the game that asked for the check.
    GameMemory::Outside outside;
    std::thread game([&] {
        try {
            result = checkHere(levelFile, runSteps, replay);
        } catch (...) {
            failed = std::current_exception();
        }
    });
    game.join();
    if (failed) {
        std::rethrow_exception(failed);
    }
    return result;
}
