#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads the game's command line: a table of options, each with its help line, so that a new option is one more
// row. Pure apart from looking at the files it is given, so the tests run it without a window.
class CommandLine {
public:
    static constexpr int kExitOk = 0;
    static constexpr int kExitUsage = 2;  // an unknown option, a missing value or a file that cannot be played

    // A picture of the game as a replay leaves it after `step` simulation steps, saved as a PNG file.
    struct Screenshot {
        std::uint64_t step = 0;
        std::string file;  // made absolute
    };

    // What the player asked for; the defaults are the game as it ships.
    struct Options {
        std::string levelFile;    // level image to play, made absolute; empty for the shipped level
        std::string worldFolder;  // the world to play, a folder with a world pack, made absolute; empty for the shipped
        bool fullscreen = false;  // start in fullscreen instead of the 1024 x 768 window
        std::string recordFile;   // write the game's input to this replay file, made absolute; empty for none
        std::string replayFile;   // play this replay file back, made absolute; empty for a live game
        bool fast = false;        // play the replay as fast as the machine allows and print the outcome
        // With a replay: play it as fast as possible and save these pictures instead; in the order given.
        std::vector<Screenshot> screenshots;
        std::string editFile;  // open the level editor on this source, made absolute; empty to play
        // With --edit: save the editor's picture to this PNG, made absolute, after the script, and leave.
        std::string editorScreenshot;
        std::string editorScript;  // keys and pointer moves before that picture (see EditorScript)
        // A world file to show the card of and offer to install (`pellimor FILE.pellimor-world`, what the file
        // manager runs on a double-click), made absolute; empty for none. The game goes on to its title after.
        std::string worldFile;
        // With a world file: save its card's picture to this PNG, made absolute, once its proofs are played, and
        // leave without installing.
        std::string cardScreenshot;

        // The level the game starts with: the chosen one, the first of the chosen world, or the shipped one.
        std::string levelToPlay() const;
    };

    // Either the options to play with, or a text to print and a status to leave with at once (help, version, a
    // mistake). A mistake's text starts with its one line of reason, then the usage.
    struct Result {
        bool play = true;
        Options options;
        int status = kExitOk;
        std::string text;  // to standard output when status is 0, else to standard error
    };

    static Result parse(int argc, const char* const* argv);
    static std::string usage();
    static std::string version();
};
