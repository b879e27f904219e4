#pragma once

#include <iosfwd>

// The game's hidden command-line mode for the editor's proof: `pellimor --solve LEVEL --out REPLAY`. The editor
// starts the game's own binary this way, away from its window, and reads the one line it prints:
//
//     found POLE_STEPS SECONDS        a way to the pole; the replay is in REPLAY, the hero's path in REPLAY.path
//     stuck X Y SECONDS               no way: the furthest any attempt reached (the hero's left edge and feet)
//     error MESSAGE                   the search could not run
//
// The path file has one "X Y" line per step of the hero in the level (his middle). The mode is left out of the
// help: a level maker asks for a proof with F5 in the editor, and `pellimor-level solve` is the command line's.
class ProofCommand {
public:
    static constexpr const char* kOption = "--solve";
    static constexpr const char* kOutOption = "--out";
    static constexpr const char* kPathSuffix = ".path";
    static constexpr double kBudgetSeconds = 300.0;  // an editor's proof gives up after this long
    // The editor names itself here (its process id) to the child it starts: the child ends with it, even when the
    // editor ended before the child could ask for that. Without it, the child follows the parent it finds.
    static constexpr const char* kParentVariable = "PELLIMOR_PROOF_PARENT";

    // Whether the command line asks for this mode (its first argument is --solve).
    static bool asked(int argc, const char* const* argv);
    // Runs the search and prints its line to `out`; the working folder must hold the game's Assets/. The process
    // ends with the parent (see ParentDeath). The exit status is 0 when the
    // search ran (found or not), 2 for a wrong command line, 1 for an error, or for a parent already gone.
    static int run(int argc, const char* const* argv, std::ostream& out);
};
