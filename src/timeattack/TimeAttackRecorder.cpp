#include "timeattack/TimeAttackRecorder.h"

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

void TimeAttackRecorder::finishRun() {
    if (attempt) {
        Replay replay = attempt->finish(outcomeNow());
        replay.steps.insert(replay.steps.begin(), opening.begin(), opening.end());
        const std::uint64_t runSteps = run.runSteps;
        // A run played slower than full speed, or with an assist, is the player's to see, never a best to race
        // against.
        run.keptAsBest = keepRun && run.atFullSpeed() && !run.assisted && keepRun(runSteps, replay);
        if (run.keptAsBest) {
            run.setBest(runSteps, run.path);
        }
    }
    attempt.reset();
}
