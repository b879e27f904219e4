#pragma once

#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <bitset>

namespace sf {
class Event;
}

// How the row of buttons at the foot of a card is worked: Left and Right (a gamepad's stick or D-pad, Tab) move the
// focus along the row, Enter, Space, a gamepad's south button or Start choose the button in focus, Escape or the
// east button the last one (the way out), and the pointer focuses a button and a click chooses it. A held key's
// repeats are no presses: Enter held on one button must not go on to choose the one shown in its place.
class CardControls {
public:
    static constexpr unsigned kSouthButton = 0;  // as the Linux joystick driver numbers the common pad
    static constexpr unsigned kEastButton = 1;
    static constexpr unsigned kStartButton = 7;
    static constexpr float kStickDeadZone = 50.f;

    enum class Command { None, Choose, Leave };

    // Reads one event for a row of `count` buttons, drawn where the cards draw them (CardPainter) in a window of
    // `windowSize`: moves the focus, and says whether the button in focus (Choose) or the last one (Leave) was
    // chosen.
    Command read(const sf::Event& event, sf::Vector2u windowSize, int count);

    int focus = 0;  // the button in focus, from the left

private:
    float stickX = 0.f;  // the stick's last position: a lean past the dead zone moves the focus once
    std::bitset<sf::Keyboard::KeyCount> held;  // the keys down, by code
};
