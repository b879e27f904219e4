#pragma once

#include <functional>
#include <string>

// Runs the game on a level image for `pellimor-level play`: finds the game program and starts it with
// `--level IMAGE`, without a shell (the image's name is passed as it is), then waits for the player to close it.
class LevelPlayer {
public:
    // The game program: $PELLIMOR_GAME when set, else `pellimor` next to this tool, else the game built with this
    // tool, else `pellimor` on the PATH.
    static std::string findGame();

    // Starts `game --level image` in the current folder and waits until it ends, calling `whileRunning` about four
    // times a second meanwhile. Returns the game's exit status; -1 with `error` set when it could not be started
    // or was ended by a signal. Ctrl-C reaches the game, which ends, and this returns as usual.
    static int run(const std::string& game, const std::string& image, const std::function<void()>& whileRunning,
                   std::string& error);
};
