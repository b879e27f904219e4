#pragma once

#include "replay/Replay.h"
#include "replay/ReplayRecorder.h"
#include "replay/StepHook.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TimeAttackRun;

// Records every attempt of a time attack as a replay of its own and hands a finished run on to be kept. It rides on
// the session's steps as a step hook; the run tells it, through its events, when an attempt starts, when the run
// has ended and when the player has left the time attack.
//
// An attempt's replay starts at start-up: the opening (the menu presses that take a game from the title into a time
// attack) and then the attempt's own steps, so that a kept run can be checked and played on its own.
class TimeAttackRecorder final : public StepHook {
public:
    // `run` is the time attack's run as the main game plays it; it must outlive the recorder. `outcomeNow` gives how
    // the game stands after a step, for the end of a run's replay.
    TimeAttackRecorder(std::string levelHash, std::vector<Replay::Step> opening, TimeAttackRun& run,
                       std::function<Replay::Outcome()> outcomeNow);

    void beforeStep(std::uint64_t step, Input& input) override;
    // Records the step into the attempt, then takes the run's events: a finished run played at full game speed is
    // offered to `keepRun` (and becomes the run to beat when kept), a new attempt is recorded from the next step on.
    void afterStep(std::uint64_t step, const Input& input) override;

    // A run ended at the pole in `runSteps` steps, as a replay from start-up; gives true when it became the best.
    // Unset: no run is kept (a replay played back, a check).
    std::function<bool(std::uint64_t runSteps, const Replay& replay)> keepRun;

    bool recording() const { return attempt.has_value(); }

private:
    // The step of the attempt's replay that the session's `step` is.
    std::uint64_t attemptStep(std::uint64_t step) const;
    void finishRun();
    // Offers the run to `keepRun`, outside the game's memory.
    bool keep(std::uint64_t runSteps, const Replay& replay) const;

    std::string levelHash;
    std::vector<Replay::Step> opening;
    TimeAttackRun& run;
    std::function<Replay::Outcome()> outcomeNow;
    std::optional<ReplayRecorder> attempt;  // the attempt being played, as its replay's steps
    std::uint64_t attemptFirstStep = 0;     // the session's step that is the attempt's first
};
