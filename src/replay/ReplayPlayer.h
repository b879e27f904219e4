#pragma once

#include "replay/Replay.h"
#include "replay/StepHook.h"

#include <cstddef>
#include <string>

// Plays a replay back: before every simulation step it puts the recorded changes into the input record, and it
// knows when the recorded game has ended. Live input is kept out by the caller (the game's event handler).
class ReplayPlayer final : public StepHook {
public:
    explicit ReplayPlayer(Replay replay);

    void beforeStep(std::uint64_t step, Input& input) override;
    void afterStep(std::uint64_t step, const Input& input) override;
    // No more once every step has run, or once the game went where the recording never went.
    bool wantsMoreSteps() const override { return !finished() && problem.empty(); }
    // True when the level is the one being played or the next the replay names; false for any other, and the
    // replay then cannot go on (`levelProblem` says why).
    bool levelEntered(const std::string& levelHash) override;
    const std::string& levelProblem() const { return problem; }

    // True once every recorded step has run.
    bool finished() const { return stepsRun >= replay.stepCount; }
    std::uint64_t stepsDone() const { return stepsRun; }
    const Replay& played() const { return replay; }

private:
    Replay replay;
    std::size_t nextChange = 0;
    Assists assists;  // as recorded up to the step being played; none at start-up
    std::uint64_t stepsRun = 0;
    std::size_t levelsPassed = 0;  // how many of the replay's later levels the game has come to
    std::string problem;
};
