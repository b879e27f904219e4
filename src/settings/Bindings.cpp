/*
 * Holds the default table of keys and buttons and answers which action a key or button is bound
 * to. The clash searches go through the actions other than the asked one and rest on usesKey and
 * usesButton; clashes runs them over everything one action holds. Actions are used directly as
 * array indexes, so callers must pass 0 to kActionCount - 1.
 */
#include "settings/Bindings.h"

#include "core/Input.h"
#include "settings/KeyNames.h"

#include <SFML/Window/Keyboard.hpp>

namespace {

constexpr int kNone = KeyNames::kNone;
// Button numbers as the Linux joystick driver gives them for the common pad layout.
constexpr int kSouthButton = 0;
constexpr int kBackButton = 6;
constexpr int kStartButton = 7;
constexpr int kLeftShoulderButton = 4;

// Both tables are indexed by Bindings::Action and must keep its order. A new action needs an entry
// in each: a short list still compiles, with the rest filled by 0 here and by a null pointer in
// kNames.
constexpr int kSlots[Bindings::kActionCount] = {KeyCode::Left,   KeyCode::Right, KeyCode::Up,    KeyCode::Down,
                                                KeyCode::Escape, KeyCode::F5,    KeyCode::Rewind};
constexpr const char* kNames[Bindings::kActionCount] = {"left",  "right",   "jump",  "crouch",
                                                        "pause", "restart", "rewind"};

}  // namespace

Bindings Bindings::defaults() {
    Bindings bindings;
    bindings.actions[Left] = {{sf::Keyboard::Left, kNone}, kNone};
    bindings.actions[Right] = {{sf::Keyboard::Right, kNone}, kNone};
    bindings.actions[Jump] = {{sf::Keyboard::Up, sf::Keyboard::Space}, kSouthButton};
    bindings.actions[Crouch] = {{sf::Keyboard::Down, kNone}, kNone};
    bindings.actions[Pause] = {{sf::Keyboard::Escape, kNone}, kStartButton};
    bindings.actions[Restart] = {{sf::Keyboard::F5, sf::Keyboard::R}, kBackButton};
    bindings.actions[Rewind] = {{sf::Keyboard::LShift, kNone}, kLeftShoulderButton};
    return bindings;
}

int Bindings::slotOf(int action) {
    return kSlots[action];
}

const char* Bindings::nameOf(int action) {
    return kNames[action];
}

bool Bindings::usesKey(int action, int key) const {
    // Left and Right both hold kNone as their second key; without this test they would count as
    // sharing a key.
    if (key == kNone) {
        return false;
    }
    for (const int bound : actions[action].keys) {
        if (bound == key) {
            return true;
        }
    }
    return false;
}

bool Bindings::usesButton(int action, int button) const {
    return button != kNone && actions[action].button == button;
}

int Bindings::keyClash(int action, int key) const {
    for (int other = 0; other < kActionCount; ++other) {
        if (other != action && usesKey(other, key)) {
            return other;
        }
    }
    return -1;
}

int Bindings::buttonClash(int action, int button) const {
    for (int other = 0; other < kActionCount; ++other) {
        if (other != action && usesButton(other, button)) {
            return other;
        }
    }
    return -1;
}

bool Bindings::clashes(int action) const {
    for (const int key : actions[action].keys) {
        if (keyClash(action, key) != -1) {
            return true;
        }
    }
    return buttonClash(action, actions[action].button) != -1;
}

// The order of the keys counts: {Up, Space} and {Space, Up} compare as different although usesKey
// answers the same for both.
bool Bindings::operator==(const Bindings& other) const {
    for (int action = 0; action < kActionCount; ++action) {
        const Binding& a = actions[action];
        const Binding& b = other.actions[action];
        if (a.button != b.button) {
            return false;
        }
        for (int i = 0; i < kKeysPerAction; ++i) {
            if (a.keys[i] != b.keys[i]) {
                return false;
            }
        }
    }
    return true;
}
