#include "replay/ReplayRecorder.h"

#include <fstream>

ReplayRecorder::ReplayRecorder(std::string levelHash) {
    replay.levelHash = std::move(levelHash);
}

void ReplayRecorder::beforeStep(std::uint64_t step, Input& input) {
    if (full()) {
        return;
    }
    std::vector<Replay::Change> changes = Replay::differences(afterLastStep, input);
    if (!changes.empty()) {
        replay.steps.push_back({step, std::move(changes)});
    }
}

void ReplayRecorder::afterStep(std::uint64_t step, const Input& input) {
    if (full()) {
        return;
    }
    afterLastStep = input;
    replay.stepCount = step + 1;
}

Replay ReplayRecorder::finish(const Replay::Outcome& outcome) {
    replay.outcome = outcome;
    return replay;
}

bool ReplayRecorder::finish(const Replay::Outcome& outcome, const std::string& path, std::string& error) {
    const Replay finished = finish(outcome);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) {
        finished.write(file);
        file.flush();
    }
    if (!file) {
        error = "cannot write the replay to " + path;
        return false;
    }
    return true;
}
