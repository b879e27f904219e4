/*
 * Turns one window event at a time into a focus move or a command. The keys held down are recorded
 * first, then the focus is fitted to the row, and only then does the event act. A caller given
 * Choose reads the chosen place from `focus`, which is already up to date.
 */
#include "share/CardControls.h"

#include "screens/Letterbox.h"
#include "share/CardPainter.h"

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Joystick.hpp>

#include <algorithm>

CardControls::Command CardControls::read(const sf::Event& event, sf::Vector2u windowSize, int count) {
    // A key SFML cannot name has the code -1, which would index outside `held`; such an event
    // changes no key state and matches no key below.
    const bool keyEvent = (event.type == sf::Event::KeyPressed || event.type == sf::Event::KeyReleased) &&
                          event.key.code >= 0 && event.key.code < sf::Keyboard::KeyCount;
    if (keyEvent && event.type == sf::Event::KeyReleased) {
        held[event.key.code] = false;
    }
    if (keyEvent && event.type == sf::Event::KeyPressed) {
        if (held[event.key.code]) {
            return Command::None;
        }
        held[event.key.code] = true;
    }
    // The release of a key counts even while no button is shown. The clamps below need this
    // return: at a count of 0 their upper bound would be -1, under the lower one.
    if (count <= 0) {
        return Command::None;
    }
    // The row may have shrunk since the last event: focus 2 of three buttons becomes 0 when one is
    // left.
    focus = std::clamp(focus, 0, count - 1);
    const auto move = [&](int step) { focus = std::clamp(focus + step, 0, count - 1); };
    switch (event.type) {
    case sf::Event::KeyPressed:
        if (event.key.code == sf::Keyboard::Left) {
            move(-1);
        } else if (event.key.code == sf::Keyboard::Right || event.key.code == sf::Keyboard::Tab) {
            move(1);
        } else if (event.key.code == sf::Keyboard::Enter || event.key.code == sf::Keyboard::Space) {
            return Command::Choose;
        } else if (event.key.code == sf::Keyboard::Escape) {
            return Command::Leave;
        }
        break;
    case sf::Event::JoystickButtonPressed:
        if (event.joystickButton.button == kSouthButton || event.joystickButton.button == kStartButton) {
            return Command::Choose;
        }
        if (event.joystickButton.button == kEastButton) {
            return Command::Leave;
        }
        break;
    case sf::Event::JoystickMoved:
        if (event.joystickMove.axis == sf::Joystick::X || event.joystickMove.axis == sf::Joystick::PovX) {
            const float x = event.joystickMove.position;
            // Only crossing the dead zone counts: 0 to 60 moves once, 60 to 80 does not, and 40
            // then 60 moves again.
            if (x <= -kStickDeadZone && stickX > -kStickDeadZone) {
                move(-1);
            } else if (x >= kStickDeadZone && stickX < kStickDeadZone) {
                move(1);
            }
            stickX = x;
        }
        break;
    case sf::Event::MouseMoved:
    case sf::Event::MouseButtonPressed: {
        const bool press = event.type == sf::Event::MouseButtonPressed;
        if (press && event.mouseButton.button != sf::Mouse::Left) {
            break;
        }
        const sf::Vector2i pixel = press ? sf::Vector2i(event.mouseButton.x, event.mouseButton.y)
                                         : sf::Vector2i(event.mouseMove.x, event.mouseMove.y);
        const sf::Vector2f at = Letterbox::toPicture(pixel, windowSize);
        for (int place = 0; place < count; ++place) {
            if (CardPainter::buttonBox(place).contains(at)) {
                focus = place;
                return press ? Command::Choose : Command::None;
            }
        }
        break;
    }
    default:
        break;
    }
    return Command::None;
}
