#pragma once

#include "core/Input.h"
#include "replay/Replay.h"
#include "replay/StepHook.h"

#include <optional>
#include <string>

// Records the input of every simulation step of a live game, as the changes since the step before, and writes the
// replay file when asked to finish.
class ReplayRecorder final : public StepHook {
public:
    explicit ReplayRecorder(std::string levelHash);

    void beforeStep(std::uint64_t step, Input& input) override;
    void afterStep(std::uint64_t step, const Input& input) override;
    // Names the level in the replay, after the levels before it; the level being played again adds nothing.
    bool levelEntered(const std::string& levelHash) override;

    // Ends the recording with the game's outcome (as the game gives it) and gives the whole replay.
    Replay finish(const Replay::Outcome& outcome);
    // The same, written to `path`; false, with `error` set, when the file cannot be written.
    bool finish(const Replay::Outcome& outcome, const std::string& path, std::string& error);

    // True once the recording has reached the longest replay a file may hold; the steps after it are not kept.
    bool full() const { return replay.stepCount >= Replay::kMaxSteps; }

    const Replay& recorded() const { return replay; }

    // The game speed the game was played at, in percent; the finished replay names it. None: it names none.
    std::optional<int> gameSpeed;

private:
    Replay replay;
    // The record as a playback of what is recorded so far puts it in place: all clear at start-up, like the game's
    // own. Each step's changes are what the game's record has that this lacks.
    Input played;
    Assists playedAssists;  // the same for the assists in force (the thread's game's), designed at start-up
};
