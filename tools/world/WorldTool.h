#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// pellimor-world: world files from the command line (docs/world-file.md).
//
//   pellimor-world pack DIR [-o FILE] [--prove] [--budget SECONDS]
//                              pack the world in DIR (its world.pack, levels and proofs) into FILE (default
//                              ID.pellimor-world in the working folder); each level without a proof is named, and
//                              with --prove the solver makes its proof first (needs an X display)
//   pellimor-world check FILE  read a world file as the game would and report its card, or the one line that
//                              refuses it
//
// Exit status (ToolExit.h): 0 done (pack: every level proven or --prove not asked; check: a sound file), 1 a world
// file refused or a level --prove could not prove, 2 a folder or file that cannot be read or written, 64 a wrong
// command line. Every complaint is one line on standard error.
class WorldTool {
public:
    static constexpr const char* kName = "pellimor-world";

    using Arguments = std::vector<std::string>;  // after the tool's own name
    // One subcommand: its name, its usage line and what runs it with the arguments after its name.
    struct Command {
        const char* name;
        const char* usage;
        int (*run)(const Arguments& arguments, std::ostream& out, std::ostream& err);
    };
    // Every subcommand, in the order the usage lists them; a new one is one more row here.
    static const std::vector<Command>& commands();

    // Runs the command line `arguments`; what it reports goes to `out`, its complaints to `err`.
    static int run(const Arguments& arguments, std::ostream& out, std::ostream& err);

    static int pack(const Arguments& arguments, std::ostream& out, std::ostream& err);
    static int check(const Arguments& arguments, std::ostream& out, std::ostream& err);
};
