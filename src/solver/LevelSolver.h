#pragma once

#include "replay/Replay.h"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include <sys/types.h>

// Proves that a level can be finished: searches the hero's input for a run from the level's start to the pole,
// through the game's own rules (the same step as the game's, no window drawn, no sound played), and gives the run
// as a replay that starts at the main menu, so the game itself can play it back.
//
// The search tries short moves (run right, jump right, stand, jump straight up, run left, jump left; each
// kStepsPerMove steps) depth first, in that order. The game is copied whole by forking the process every
// kMovesPerCopy moves along the way; to try another move at a depth, a process forked from the last copy above it
// plays the way again from there (a fork costs far more than a few moves). Only one process runs at a time, so the
// order of the search is fixed: the same level gives the same replay, and the time budget only cuts the search
// off. Places already reached (the hero's position, fall speed and state and the enemies near him, in coarse
// cells) are not searched again, nor ways that turn back far behind where they had come.
class LevelSolver {
public:
    static constexpr int kStepsPerMove = 30;
    static constexpr int kJumpKeySteps = 6;  // a jumping move holds Up this long, then lets go for the next jump
    static constexpr int kMovesPerCopy = 8;  // the search keeps a forked copy of the game every so many moves
    static constexpr double kDefaultBudgetSeconds = 600.0;

    struct Result {
        bool found = false;
        Replay replay;                    // when found: from start-up to the end screen
        std::uint64_t poleSteps = 0;      // when found: steps from the level's first step to the grab of the pole
        sf::Vector2f furthest;            // the furthest point any attempt reached: hero's left edge and feet
        double seconds = 0.0;             // the search's own time
        bool outOfTime = false;           // the budget ended the search
        std::uint64_t movesTried = 0;     // processes the search forked
        std::uint64_t peakKilobytes = 0;  // the whole search's peak memory: its first process and every copy alive
        std::string error;                // why the game could not be run; empty otherwise
    };

    // The process calls the search copies the game with; the system's own, or a test's stand-ins that fail or are
    // interrupted where the system rarely does.
    struct ProcessCalls {
        pid_t (*fork)();
        pid_t (*waitpid)(pid_t child, int* status, int options);
        static ProcessCalls system();
    };

    // Searches the level image at `levelPath` (the working folder must hold the game's Assets/).
    static Result solve(const std::string& levelPath, double budgetSeconds,
                        const ProcessCalls& calls = ProcessCalls::system());

    // Plays `replay` on the level image at `levelPath` through the game's rules and gives where the hero was at
    // every step of the main game (his middle). `outcome` is how the game ended.
    static std::vector<sf::Vector2f> play(const std::string& levelPath, const Replay& replay, Replay::Outcome& outcome,
                                          bool& reachedPole);
};
