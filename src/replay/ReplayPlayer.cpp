#include "replay/ReplayPlayer.h"

#include <utility>

ReplayPlayer::ReplayPlayer(Replay replay) : replay(std::move(replay)) {}

void ReplayPlayer::beforeStep(std::uint64_t step, Input& input) {
    while (nextChange < replay.steps.size() && replay.steps[nextChange].step <= step) {
        if (replay.steps[nextChange].step == step) {
            Replay::apply(replay.steps[nextChange].changes, input);
        }
        ++nextChange;
    }
}

void ReplayPlayer::afterStep(std::uint64_t step, const Input&) {
    stepsRun = step + 1;
}
