#include "replay/ReplayRecorder.h"

#include "core/AtomicFile.h"
#include "core/Globals.h"

#include <sstream>

ReplayRecorder::ReplayRecorder(std::string levelHash) {
    replay.levelHash = std::move(levelHash);
}

void ReplayRecorder::beforeStep(std::uint64_t step, Input& input) {
    if (full()) {
        return;
    }
    std::vector<Replay::Change> changes = Replay::differences(played, input);
    played.step = step;
    Replay::apply(changes, played);
    // The session has put this step's assists in place by now: they rule this step.
    Replay::assistDifferences(playedAssists, gameState.assists, changes);
    playedAssists = gameState.assists;
    if (!changes.empty()) {
        replay.steps.push_back({step, std::move(changes)});
    }
}

void ReplayRecorder::afterStep(std::uint64_t step, const Input&) {
    if (full()) {
        return;
    }
    replay.stepCount = step + 1;
}

bool ReplayRecorder::levelEntered(const std::string& levelHash) {
    const std::string& current = replay.laterLevels.empty() ? replay.levelHash : replay.laterLevels.back();
    // Only a repeat of the current level is dropped: going from A to B and back to A stores B, A.
    if (levelHash != current) {
        replay.laterLevels.push_back(levelHash);
    }
    return true;
}

Replay ReplayRecorder::finish(const Replay::Outcome& outcome) {
    replay.outcome = outcome;
    replay.gameSpeed = gameSpeed;
    return replay;
}

bool ReplayRecorder::finish(const Replay::Outcome& outcome, const std::string& path, std::string& error) {
    std::ostringstream text;
    finish(outcome).write(text);
    // Written beside and renamed over: a game killed during the write leaves the recording that was there whole.
    std::string reason;
    if (!AtomicFile().write(path, text.str(), reason)) {
        error = "cannot write the replay to " + path + ": " + reason;
        return false;
    }
    return true;
}
