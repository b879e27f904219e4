#pragma once

#include "app/CommandLine.h"
#include "app/Gamepad.h"
#include "app/Input.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include <memory>

class Level;

// Everything that lives for the whole run: the window, the input record, the managers, the seven screens and the
// dispatcher. The entry point and the tests share it: they feed it events and run frames with a frame time; only
// the entry point adds the real clock.
class Game {
public:
    static constexpr unsigned kWindowWidth = 1024;
    static constexpr unsigned kWindowHeight = 768;
    static constexpr unsigned kBitsPerPixel = 32;
    static constexpr const char* kTitle = "Pellimor SFML";

    // Start-up, in the fixed order: window, input, managers, screens, dispatcher; the main menu is current. The
    // options choose the level image and whether the window starts in fullscreen.
    explicit Game(const CommandLine::Options& options = CommandLine::Options());
    // Shutdown, in the fixed order: screens, managers, dispatcher, and the window last.
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Turns one window event into the input record (or closes the window, or switches fullscreen with F11).
    void handleEvent(const sf::Event& event);
    // One frame: input, update and render of the current screen. While the game is paused every screen gets 0.
    void frame(float dt);

    // Opens the 1024 x 768 window, or a fullscreen window at the desktop's size; the screens draw the same
    // 1024 x 768 picture into either (see Letterbox).
    void setFullscreen(bool on);

    sf::RenderWindow window;  // created first, destroyed last
    Input input;
    std::unique_ptr<Level> dispatcher;
    bool fullscreen = false;

private:
    void handleKey(int code, bool pressed);
    void handleGamepad(const sf::Event& event);

    Gamepad pads[sf::Joystick::Count];  // by joystick number
};
