#pragma once

#include "app/CommandLine.h"
#include "app/Game.h"
#include "core/Input.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <functional>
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

// How fast the tests' sounds play. The game runs in simulated time, as fast as the machine goes, and the audio
// device in real time: on a busy machine a short effect could end between the frame that starts it and the check
// that looks at it. Held, every voice plays at the slowest pitch the audio library mixes, about a thousandth of its
// speed, so a sound the game started still sounds when it is looked at, unless the game stopped it.
enum class Pace { Held, RealTime };

// Puts every voice of the board, and every voice registered later, at the held pace.
void holdEveryVoice();

// A sound board with the game's whole sound table registered once, for tests that build sprites or screens without
// a whole game. Destroys the board (and anything it made) at the end of the test.
class SoundBoard {
public:
    explicit SoundBoard(Pace pace = Pace::Held);
    ~SoundBoard();
    SoundBoard(const SoundBoard&) = delete;
    SoundBoard& operator=(const SoundBoard&) = delete;
};

// True while the first registration of the effect `name` is sounding (the null audio driver still reports
// Playing for the length of the sound, which the held pace stretches).
bool isPlaying(const std::string& name);
// Stops every effect and the music, so a test can watch for the next play.
void silence();
// The music player's state and the file of the track it last opened are not visible through SFML, so tests read
// the status and the loop flag.
bool musicPlaying();
bool musicLooping();

// The whole program state, as the entry point builds it, run frame by frame, its sounds at the held pace.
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
    Input& input() { return instance->session()->input; }

private:
    ScopedGlobals globals;
    std::unique_ptr<Game> instance;
};

// The picture `draw` makes in a small window (kDrawingWindowWidth by kDrawingWindowHeight, the default view),
// cleared to `background` first. One window serves the whole run: opening one costs far more than a picture.
constexpr unsigned kDrawingWindowWidth = 200;
constexpr unsigned kDrawingWindowHeight = 150;
sf::Image pictureOf(const std::function<void(sf::RenderWindow* window)>& draw,
                    sf::Color background = sf::Color(92, 148, 252));
// True when both pictures have the same size and every pixel alike.
bool samePicture(const sf::Image& one, const sf::Image& other);

}  // namespace testing_support
