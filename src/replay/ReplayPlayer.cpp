/*
 * Feeds a recorded game back in, step by step. One forward cursor over the recorded changes drives
 * both input and assists, so steps must come in rising order. The step count and any level
 * mismatch decide when playback stops.
 */
#include "replay/ReplayPlayer.h"

#include "core/Globals.h"

#include <utility>

ReplayPlayer::ReplayPlayer(Replay replay) : replay(std::move(replay)) {}

void ReplayPlayer::beforeStep(std::uint64_t step, Input& input) {
    // A change whose step has already passed is skipped, not applied late.
    while (nextChange < replay.steps.size() && replay.steps[nextChange].step <= step) {
        if (replay.steps[nextChange].step == step) {
            Replay::apply(replay.steps[nextChange].changes, input);
            Replay::applyAssists(replay.steps[nextChange].changes, assists);
        }
        ++nextChange;
    }
    // At every step, over what the watcher's own settings put there: the game plays with the recorded help alone.
    gameState.assists = assists;
}

void ReplayPlayer::afterStep(std::uint64_t step, const Input&) {
    // Steps count from 0: after step 5399, 5400 have run.
    stepsRun = step + 1;
}

bool ReplayPlayer::levelEntered(const std::string& levelHash) {
    // With levelsPassed at 1, the current level is laterLevels[0].
    const std::string& current = levelsPassed == 0 ? replay.levelHash : replay.laterLevels[levelsPassed - 1];
    if (levelHash == current) {
        return true;
    }
    if (levelsPassed < replay.laterLevels.size() && levelHash == replay.laterLevels[levelsPassed]) {
        ++levelsPassed;
        return true;
    }
    problem = levelsPassed < replay.laterLevels.size()
                  ? "the game went on to the level " + levelHash + ", where the recording went on to " +
                        replay.laterLevels[levelsPassed]
                  : "the game went on to the level " + levelHash + ", and the recording names no further level";
    return false;
}
