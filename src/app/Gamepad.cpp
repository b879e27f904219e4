#include "app/Gamepad.h"

#include "core/Input.h"

void Gamepad::pressButton(unsigned button) {
    if (button == kSouthButton) {
        south = true;
    } else if (button == kStartButton) {
        start = true;
    }
}

void Gamepad::releaseButton(unsigned button) {
    if (button == kSouthButton) {
        south = false;
    } else if (button == kStartButton) {
        start = false;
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

bool Gamepad::holds(int keyCode) const {
    switch (keyCode) {
    case KeyCode::Left:
        return stickX < -kDeadZone || padX < -kDeadZone;
    case KeyCode::Right:
        return stickX > kDeadZone || padX > kDeadZone;
    case KeyCode::Up:
        return south || stickY < -kDeadZone || padY < -kDeadZone;
    case KeyCode::Down:
        return stickY > kDeadZone || padY > kDeadZone;
    case KeyCode::Escape:
        return start;
    default:
        return false;
    }
}

bool Gamepad::choosing() const {
    return south || start;
}
