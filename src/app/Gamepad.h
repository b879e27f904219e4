#pragma once

#include <SFML/Window/Joystick.hpp>

#include <bitset>

// One gamepad as the game reads it: which buttons it holds and where its D-pad and left stick lean. The frame loop
// turns that into the game's actions (the D-pad and the stick steer like the arrow keys; the buttons do what the
// bindings say) and into the menus' presses.
class Gamepad {
public:
    // Button numbers as the Linux joystick driver gives them for the common pad layout.
    static constexpr unsigned kSouthButton = 0;
    static constexpr unsigned kEastButton = 1;
    static constexpr unsigned kBackButton = 6;
    static constexpr unsigned kStartButton = 7;
    // How far the stick or D-pad must lean (of 100) before it counts as a direction: a worn stick rests a little
    // off centre, and a slight lean must not make the hero run.
    static constexpr float kDeadZone = 35.f;

    enum Direction { Left, Right, Up, Down, kDirectionCount };

    void pressButton(unsigned button);
    void releaseButton(unsigned button);
    // Axis positions run from -100 to 100; left and up are negative, as the Linux driver reports them.
    void moveAxis(sf::Joystick::Axis axis, float position);
    // Everything let go, as when the pad is unplugged.
    void clear();

    bool holdsButton(int button) const;
    // The D-pad or the left stick leans past the dead zone that way.
    bool leans(Direction direction) const;
    // The south button or Start is held.
    bool choosing() const;

private:
    std::bitset<sf::Joystick::ButtonCount> buttons;
    float stickX = 0.f;  // left stick
    float stickY = 0.f;
    float padX = 0.f;  // D-pad
    float padY = 0.f;
};
