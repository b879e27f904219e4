#pragma once

#include <SFML/Window/Joystick.hpp>

// One gamepad as the game reads it: the D-pad or the left stick steer like the arrow keys, the south face button
// jumps like Up and Start pauses like Escape. It keeps what the pad's events last said and answers which of the
// game's keys the pad holds now.
class Gamepad {
public:
    // Button numbers as the Linux joystick driver gives them for the common pad layout.
    static constexpr unsigned kSouthButton = 0;
    static constexpr unsigned kStartButton = 7;
    // How far the stick or D-pad must lean (of 100) before it counts as a direction: a worn stick rests a little
    // off centre, and a slight lean must not make the hero run.
    static constexpr float kDeadZone = 35.f;

    void pressButton(unsigned button);
    void releaseButton(unsigned button);
    // Axis positions run from -100 to 100; left and up are negative, as the Linux driver reports them.
    void moveAxis(sf::Joystick::Axis axis, float position);
    // Everything let go, as when the pad is unplugged.
    void clear();

    // True while the pad holds the game key `keyCode` (one of KeyCode's Left, Right, Up, Down, Escape).
    bool holds(int keyCode) const;
    // The south button or Start is held: "start game" on the menus.
    bool choosing() const;

private:
    bool south = false;
    bool start = false;
    float stickX = 0.f;  // left stick
    float stickY = 0.f;
    float padX = 0.f;  // D-pad
    float padY = 0.f;
};
