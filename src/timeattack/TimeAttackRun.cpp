/*
 * Advances one attempt against the best run, with the attempt's step count as the shared clock.
 * Each moved step extends the path and may pass splits, and the gap's display and the ghost are
 * read off the same count. A best must be set before begin, which fixes the splits to compare
 * with.
 */
#include "timeattack/TimeAttackRun.h"

#include "player/Pemble.h"

#include <algorithm>
#include <utility>

void TimeAttackRun::setBest(std::uint64_t steps, GhostPath bestRunPath) {
    bestSteps = steps;
    bestPath = std::move(bestRunPath);
}

void TimeAttackRun::clearBest() {
    bestSteps.reset();
    bestPath.clear();
}

void TimeAttackRun::begin(float startX, float poleX) {
    attemptStarted = true;
    keptAsBest = false;
    slowestSpeed = Settings::kFullGameSpeed;
    assisted = false;
    attemptSteps = 0;
    runSteps = 0;
    path.clear();
    splitsPassed = 0;
    lastGap.reset();
    gapUntil = 0;
    for (int i = 0; i < kSplitCount - 1; ++i) {
        // From 100 to a pole at 500 the points are 200, 300 and 400.
        splitX[i] = startX + (poleX - startX) * static_cast<float>(i + 1) / kSplitCount;
        bestSplits[i] = hasBest() ? bestPath.firstStepReaching(splitX[i]) : std::nullopt;
    }
    bestSplits[kSplitCount - 1] = bestSteps;
}

void TimeAttackRun::ranWith(const Assists& assists) {
    assisted = assisted || !assists.designed();
}

void TimeAttackRun::ranAt(int gameSpeed) {
    slowestSpeed = std::min(slowestSpeed, gameSpeed);
}

void TimeAttackRun::stepped(const Pemble& hero, bool atPole) {
    ++attemptSteps;
    path.add(GhostPath::frameOf(hero));
    // Past the pole the count and path still grow, but time and splits stay final.
    if (reachedPole()) {
        return;
    }
    while (splitsPassed < kSplitCount - 1 && hero.getPosition().x >= splitX[splitsPassed]) {
        passSplit(splitsPassed);
    }
    if (atPole) {
        runSteps = attemptSteps;
        splitsPassed = kSplitCount - 1;
        passSplit(kSplitCount - 1);
    }
}

void TimeAttackRun::passSplit(int split) {
    splitsPassed = split + 1;
    if (!bestSplits[split]) {
        return;
    }
    // Signed before subtracting, since being ahead would wrap: step 1150 against 1200 gives -50.
    lastGap = static_cast<std::int64_t>(attemptSteps) - static_cast<std::int64_t>(*bestSplits[split]);
    gapUntil = attemptSteps + kGapShownSteps;
}

std::optional<std::int64_t> TimeAttackRun::gapShown() const {
    // The step equal to gapUntil still shows the gap.
    if (!lastGap || attemptSteps > gapUntil) {
        return std::nullopt;
    }
    return lastGap;
}

const GhostPath::Frame* TimeAttackRun::ghostNow() const {
    return hasBest() ? bestPath.after(attemptSteps) : nullptr;
}
