#pragma once

#include "replay/Replay.h"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Proves that a level can be finished: searches the hero's input for a run from the level's start to the pole,
// through the game's own rules (the same step as the game's, no window drawn, no sound played), and gives the run
// as a replay that starts at the main menu, so the game itself can play it back.
//
// The search tries short moves (run right, jump right, stand, jump straight up, run left, jump left; each
// kStepsPerMove steps) depth first, in that order. Along the way it keeps copies of the game in memory, every
// kMovesPerCopy moves near the end of the way and further apart above; to try another move at a depth, it puts the
// last copy above it back and plays the way again from there. Places already reached (the hero's position, fall speed
// and state and the enemies near him, in coarse cells) are not searched again, nor ways that turn back far behind where
// they had come.
//
// The search runs on several workers at once, each a thread with a game of its own. The tree is split at its top:
// the first moves from the level's start, in their order, are as many searches of their own, each with its own
// places reached, taken by the workers one after the other. The way found is the first of these in that order
// that finds one, so the same level gives the same replay on one worker as on fifteen; the time budget only cuts
// the search off.
class LevelSolver {
public:
    static constexpr int kStepsPerMove = 30;
    static constexpr int kJumpKeySteps = 6;  // a jumping move holds Up this long, then lets go for the next jump
    static constexpr int kMovesPerCopy = 8;  // the closest the copies of the game along the way stand, in moves
    static constexpr double kDefaultBudgetSeconds = 600.0;

    struct Result {
        bool found = false;
        Replay replay;                    // when found: from start-up to the end screen
        std::uint64_t poleSteps = 0;      // when found: steps from the level's first step to the grab of the pole
        sf::Vector2f furthest;            // the furthest point any attempt reached: hero's left edge and feet
        double seconds = 0.0;             // the search's own time
        bool outOfTime = false;           // the budget ended the search
        std::uint64_t movesTried = 0;     // moves every worker played, the ways cut short by a way found included
        std::uint64_t peakKilobytes = 0;  // the process's peak memory, its workers' games and copies with it
        int workers = 0;                  // how many searched at once, each on a thread with a game of its own
        std::string error;                // why the game could not be run; empty otherwise
    };

    // What a test sees of the workers: each first move's search as it starts and as it ends (whether it found a
    // way), on the worker's thread. A test holds one back to see that the way found does not follow the clock.
    struct Watch {
        std::function<void(int firstMove)> starting;
        std::function<void(int firstMove, bool found)> ended;
    };

    // Searches the level at `levelPath` (the working folder must hold the game's Assets/) with `workers` workers
    // at once, 0 for one on every core this process may run on; never more than the first moves worth trying from
    // the level's start (a jump is not, for a hero in the air), as each is one worker's search.
    static Result solve(const std::string& levelPath, double budgetSeconds, int workers = 0, const Watch& watch = {});

    // The cores this process may run on (its affinity mask, which a container or `taskset` may narrow); at least 1.
    static int coresAvailable();

    // Plays `replay` on the level image at `levelPath` through the game's rules and gives where the hero was at
    // every step of the main game (his middle). `outcome` is how the game ended.
    static std::vector<sf::Vector2f> play(const std::string& levelPath, const Replay& replay, Replay::Outcome& outcome,
                                          bool& reachedPole);
};
