#pragma once

#include "app/CommandLine.h"
#include "app/Game.h"
#include "core/Input.h"

#include <memory>
#include <string>
#include <utility>

// Shared helpers for the tests: a sound board with the game's table, the shared globals put back to their start
// values, and a whole game driven frame by frame with scripted input.

namespace testing_support {

constexpr float kFrame = 1.f / 60.f;

// Resets the shared values (timer, clock, flags, currentItem) on construction and destruction.
class ScopedGlobals {
public:
    ScopedGlobals();
    ~ScopedGlobals();
};

// A sound board with the game's whole sound table registered once, for tests that build sprites or screens without
// a whole game. Destroys the board (and anything it made) at the end of the test.
class SoundBoard {
public:
    SoundBoard();
    ~SoundBoard();
    SoundBoard(const SoundBoard&) = delete;
    SoundBoard& operator=(const SoundBoard&) = delete;
};

// True while the first registration of the effect `name` is sounding (the null audio driver still reports
// Playing for the length of the sound).
bool isPlaying(const std::string& name);
// Stops every effect and the music, so a test can watch for the next play.
void silence();
// The music player's state and the file of the track it last opened are not visible through SFML, so tests read
// the status and the loop flag.
bool musicPlaying();
bool musicLooping();

// The whole program state, as the entry point builds it, run frame by frame.
class GameHarness {
public:
    explicit GameHarness(const CommandLine::Options& options = CommandLine::Options(),
                         const Settings& settings = Settings(), std::string settingsPath = "");
    ~GameHarness();

    // Runs `count` frames of `dt` seconds, drawing every `drawEvery`-th of them (the first always).
    void frames(int count, float dt = kFrame, int drawEvery = 1);
    void hold(int key);
    void release(int key);
    // Moves the pointer and sets the left button.
    void mouse(int x, int y, bool leftHeld);

    Game& game() { return *instance; }
    Input& input() { return instance->input; }

private:
    ScopedGlobals globals;
    std::unique_ptr<Game> instance;
};

}  // namespace testing_support
