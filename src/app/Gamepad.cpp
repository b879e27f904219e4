/*
 * Events write button bits and axis positions here, and the queries work out holds and directions
 * from them on demand, so a reading stands until another event or clear changes it.
 */
#include "app/Gamepad.h"

void Gamepad::pressButton(unsigned button) {
    // bitset::set throws on an index past the end, so higher button numbers are dropped here.
    if (button < buttons.size()) {
        buttons.set(button);
    }
}

void Gamepad::releaseButton(unsigned button) {
    if (button < buttons.size()) {
        buttons.reset(button);
    }
}

void Gamepad::moveAxis(sf::Joystick::Axis axis, float position) {
    switch (axis) {
    case sf::Joystick::X:
        stickX = position;
        break;
    case sf::Joystick::Y:
        stickY = position;
        break;
    case sf::Joystick::PovX:
        padX = position;
        break;
    case sf::Joystick::PovY:
        padY = position;
        break;
    default:
        break;  // the right stick and the triggers steer nothing
    }
}

void Gamepad::clear() {
    *this = Gamepad();
}

bool Gamepad::holdsButton(int button) const {
    return button >= 0 && static_cast<std::size_t>(button) < buttons.size() && buttons.test(button);
}

bool Gamepad::leans(Direction direction) const {
    switch (direction) {
    case Left:
        // Either device is enough, and the comparison is strict: -35 still counts as rest, -36
        // leans left. Stick left with D-pad right makes both directions true at once.
        return stickX < -kDeadZone || padX < -kDeadZone;
    case Right:
        return stickX > kDeadZone || padX > kDeadZone;
    case Up:
        return stickY < -kDeadZone || padY < -kDeadZone;
    case Down:
        return stickY > kDeadZone || padY > kDeadZone;
    default:
        return false;
    }
}

bool Gamepad::choosing() const {
    return holdsButton(kSouthButton) || holdsButton(kStartButton);
}
