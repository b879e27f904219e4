#pragma once

#include "app/Input.h"
#include "core/ViewGeometry.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include <memory>

class Level;

// Everything that lives for the whole run: the window, the input record, the managers, the seven screens and the
// dispatcher. The entry point and the tests share it: they feed it events and run frames with a frame time; only
// the entry point adds the real clock.
class Game {
public:
    static constexpr unsigned kWindowWidth = static_cast<unsigned>(ViewGeometry::kViewWidth);
    static constexpr unsigned kWindowHeight = static_cast<unsigned>(ViewGeometry::kViewHeight);
    static constexpr unsigned kBitsPerPixel = 32;
    static constexpr const char* kTitle = "Pellimor SFML";

    // Start-up, in the fixed order: window, input, managers, screens, dispatcher; the main menu is current.
    Game();
    // Shutdown, in the fixed order: screens, managers, dispatcher, and the window last.
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Turns one window event into the input record (or closes the window).
    void handleEvent(const sf::Event& event);
    // One frame: input, update and render of the current screen. While the game is paused every screen gets 0.
    void frame(float dt);

    sf::RenderWindow window;  // created first, destroyed last
    Input input;
    std::unique_ptr<Level> dispatcher;
};
