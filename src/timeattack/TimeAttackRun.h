#pragma once

#include "core/SimulationStep.h"
#include "settings/Settings.h"
#include "timeattack/GhostPath.h"

#include <array>
#include <cstdint>
#include <optional>

class Pemble;

// One attempt of a time attack, counted in simulation steps: the run timer (from the attempt's first step to the
// step the hero touches the pole), the hero's path for a ghost, and the splits against the best run: at each
// quarter of the way from the start to the pole, and at the pole, the gap to the best run at the same point.
class TimeAttackRun {
public:
    static constexpr int kSplitCount = 4;  // three quarters of the way, then the pole
    static constexpr std::uint64_t kGapShownSteps = 2 * SimulationStep::kStepsPerSecond;

    // The run to beat, and its hero's path; from the next attempt on.
    void setBest(std::uint64_t steps, GhostPath path);
    // No run to beat: a level without a best (or one played back, whose best is not the player's).
    void clearBest();
    bool hasBest() const { return bestSteps.has_value(); }

    // A new attempt from `startX` (the hero's left edge at the start) to the pole at `poleX`; its first step is the
    // next one.
    void begin(float startX, float poleX);
    // The hero has walked into the castle: the run is over and its time is final.
    void end() { runEnded = true; }
    // The player left the time attack for the title; an attempt still going is not kept.
    void leave() { left = true; }
    // Before every step: the game speed it runs at, in percent. A run any step of which ran slower than full speed is
    // never kept as a best.
    void ranAt(int gameSpeed);
    bool atFullSpeed() const { return slowestSpeed >= Settings::kFullGameSpeed; }
    // The assists in force at a step of the attempt; one on at any step (game speed aside) makes it no best.
    void ranWith(const Assists& assists);
    // After every step of the attempt in which the world moved, with the hero as the step left him; `atPole` once
    // he has touched the pole (it stays set through his slide and his walk to the castle).
    void stepped(const Pemble& hero, bool atPole);

    bool reachedPole() const { return runSteps != 0; }
    // The gap to the best run at the last split, in steps (negative: ahead), while it is shown; none otherwise.
    std::optional<std::int64_t> gapShown() const;
    // The best run's hero at this step of the attempt; null without a best or past the end of its path.
    const GhostPath::Frame* ghostNow() const;

    std::uint64_t attemptSteps = 0;  // steps of this attempt in which the world moved
    std::uint64_t runSteps = 0;      // the run's time: the step the hero touched the pole; 0 until then
    GhostPath path;                  // this attempt's hero, step by step

    std::optional<std::uint64_t> bestSteps;
    GhostPath bestPath;
    bool keptAsBest = false;                      // the run just ended became the best (its results say "NEW BEST")
    int slowestSpeed = Settings::kFullGameSpeed;  // the lowest game speed of the attempt's steps, in percent
    bool assisted = false;                        // an assist was on at some step of the attempt

    // What happened in a step, for the recorder of the attempts, which takes each after the step and clears it.
    bool attemptStarted = false;
    bool runEnded = false;
    bool left = false;

private:
    void passSplit(int split);

    std::array<float, kSplitCount - 1> splitX{};  // the quarter points, left edge of the hero
    std::array<std::optional<std::uint64_t>, kSplitCount> bestSplits{};
    int splitsPassed = 0;
    std::optional<std::int64_t> lastGap;
    std::uint64_t gapUntil = 0;  // the attempt step up to which the last gap shows
};
