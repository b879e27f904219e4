#pragma once

#include <SFML/Window/Event.hpp>

#include <initializer_list>
#include <vector>

// Window events for the tests that script a player's input through the game's own event handling: keys, the first
// gamepad, the mouse, and the short sequences a menu test is written in.
namespace scripted_events {

inline sf::Event keyEvent(bool pressed, int code) {
    sf::Event event;
    event.type = pressed ? sf::Event::KeyPressed : sf::Event::KeyReleased;
    event.key = {static_cast<sf::Keyboard::Key>(code), false, false, false, false};
    return event;
}
inline sf::Event padButton(bool pressed, unsigned button) {
    sf::Event event;
    event.type = pressed ? sf::Event::JoystickButtonPressed : sf::Event::JoystickButtonReleased;
    event.joystickButton = {0, button};
    return event;
}
inline sf::Event padAxis(sf::Joystick::Axis axis, float position) {
    sf::Event event;
    event.type = sf::Event::JoystickMoved;
    event.joystickMove = {0, axis, position};
    return event;
}
inline sf::Event mouseButton(bool pressed, int x, int y, sf::Mouse::Button button = sf::Mouse::Left) {
    sf::Event event;
    event.type = pressed ? sf::Event::MouseButtonPressed : sf::Event::MouseButtonReleased;
    event.mouseButton = {button, x, y};
    return event;
}
inline sf::Event mouseWheel(float notches, int x, int y, sf::Mouse::Wheel wheel = sf::Mouse::VerticalWheel) {
    sf::Event event;
    event.type = sf::Event::MouseWheelScrolled;
    event.mouseWheelScroll = {wheel, notches, x, y};
    return event;
}
inline sf::Event mouseMove(int x, int y) {
    sf::Event event;
    event.type = sf::Event::MouseMoved;
    event.mouseMove = {x, y};
    return event;
}

// A key or button pressed and let go, a stick leant and let back.
inline std::vector<sf::Event> tap(int key) {
    return {keyEvent(true, key), keyEvent(false, key)};
}
inline std::vector<sf::Event> padTap(unsigned button) {
    return {padButton(true, button), padButton(false, button)};
}
inline std::vector<sf::Event> lean(sf::Joystick::Axis axis, float position) {
    return {padAxis(axis, position), padAxis(axis, 0.f)};
}
inline std::vector<sf::Event> join(std::initializer_list<std::vector<sf::Event>> parts) {
    std::vector<sf::Event> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

}  // namespace scripted_events
