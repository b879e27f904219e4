#include "timeattack/TimeAttackRecorder.h"

#include "core/GameMemory.h"
#include "timeattack/TimeAttackRun.h"

#include <utility>

TimeAttackRecorder::TimeAttackRecorder(std::string levelHash, std::vector<Replay::Step> opening, TimeAttackRun& run,
                                       std::function<Replay::Outcome()> outcomeNow)
    : levelHash(std::move(levelHash)), opening(std::move(opening)), run(run), outcomeNow(std::move(outcomeNow)) {}

std::uint64_t TimeAttackRecorder::attemptStep(std::uint64_t step) const {
    return opening.size() + (step - attemptFirstStep);
}

void TimeAttackRecorder::beforeStep(std::uint64_t step, Input& input) {
    if (attempt) {
        attempt->beforeStep(attemptStep(step), input);
    }
}

void TimeAttackRecorder::afterStep(std::uint64_t step, const Input& input) {
    if (attempt) {
        attempt->afterStep(attemptStep(step), input);
    }
    if (run.runEnded) {
        run.runEnded = false;
        finishRun();
    }
    if (run.attemptStarted) {
        run.attemptStarted = false;
        // Recorded from the next step, the attempt's first, against the input as the opening leaves it: clear.
        attempt.emplace(levelHash);
        attemptFirstStep = step + 1;
    }
    if (run.left) {
        run.left = false;
        attempt.reset();
    }
}

bool TimeAttackRecorder::keep(std::uint64_t runSteps, const Replay& replay) const {
    // The keeper is the game's owner's (the player's bests on the disk, a test): what it keeps is in its own memory,
    // never the game's, which a restore may put back and the game's end lets go.
    GameMemory::Outside outside;
    return keepRun(runSteps, replay);
}

void TimeAttackRecorder::finishRun() {
    if (attempt) {
        Replay replay = attempt->finish(outcomeNow());
        replay.steps.insert(replay.steps.begin(), opening.begin(), opening.end());
        const std::uint64_t runSteps = run.runSteps;
        // A run played slower than full speed, or with an assist, is the player's to see, never a best to race
        // against.
        run.keptAsBest = keepRun && run.atFullSpeed() && !run.assisted && keep(runSteps, replay);
        if (run.keptAsBest) {
            run.setBest(runSteps, run.path);
        }
    }
    attempt.reset();
}
