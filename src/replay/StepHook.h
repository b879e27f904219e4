#pragma once

#include <cstdint>
#include <string>

struct Input;

// Something that watches or drives the input record around every simulation step: the replay recorder writes what
// changed, the replay player puts the recorded input in place. `step` counts from 0 at start-up.
class StepHook {
public:
    virtual ~StepHook() = default;
    // Before the step's input and update run.
    virtual void beforeStep(std::uint64_t step, Input& input) = 0;
    // After them; the screens only read the record, and take presses elsewhere (Presses).
    virtual void afterStep(std::uint64_t step, const Input& input) = 0;
    // False once the hook has no more steps to give (a replay that has ended); the game then stands still.
    virtual bool wantsMoreSteps() const { return true; }
    // The game has gone on to the level whose file has `levelHash` (a world played through). False when the hook
    // cannot follow it there (a replay recorded on other levels); the game must then stop.
    virtual bool levelEntered(const std::string& levelHash) {
        (void)levelHash;
        return true;
    }
};
