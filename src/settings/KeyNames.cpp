/*
 * Turns key codes and button numbers into text and back. A key's code is its index in the name
 * table, so one direction is a lookup and the other a search that ignores letter case; button
 * numbers are formatted and parsed instead. Both directions treat "none" as kNone, and a failed
 * parse leaves the caller's variable as it was.
 */
#include "settings/KeyNames.h"

#include "core/TextReader.h"

#include <SFML/Window/Joystick.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <cctype>

namespace {

// By the library's key codes, from A (0) to Pause.
constexpr const char* kKeyNames[] = {
    "A",       "B",        "C",        "D",         "E",       "F",         "G",        "H",       "I",
    "J",       "K",        "L",        "M",         "N",       "O",         "P",        "Q",       "R",
    "S",       "T",        "U",        "V",         "W",       "X",         "Y",        "Z",       "Num0",
    "Num1",    "Num2",     "Num3",     "Num4",      "Num5",    "Num6",      "Num7",     "Num8",    "Num9",
    "Escape",  "LControl", "LShift",   "LAlt",      "LSystem", "RControl",  "RShift",   "RAlt",    "RSystem",
    "Menu",    "LBracket", "RBracket", "Semicolon", "Comma",   "Period",    "Quote",    "Slash",   "Backslash",
    "Tilde",   "Equal",    "Hyphen",   "Space",     "Enter",   "Backspace", "Tab",      "PageUp",  "PageDown",
    "End",     "Home",     "Insert",   "Delete",    "Add",     "Subtract",  "Multiply", "Divide",  "Left",
    "Right",   "Up",       "Down",     "Numpad0",   "Numpad1", "Numpad2",   "Numpad3",  "Numpad4", "Numpad5",
    "Numpad6", "Numpad7",  "Numpad8",  "Numpad9",   "F1",      "F2",        "F3",       "F4",      "F5",
    "F6",      "F7",       "F8",       "F9",        "F10",     "F11",       "F12",      "F13",     "F14",
    "F15",     "Pause",
};
// Stops the build when the library's key count changes. It checks the count alone, so the order of
// the names must be kept by hand.
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == sf::Keyboard::KeyCount, "one name for every key");

constexpr const char* kNoneName = "none";
constexpr const char* kButtonWord = "button";

// The unsigned char parameter matters: tolower is undefined for the negative values a plain char
// can hold.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::string KeyNames::keyName(int code) {
    if (code == kNone) {
        return kNoneName;
    }
    // Keeps the index inside the table; kNone, which is negative too, has already been answered
    // above.
    if (code < 0 || code >= sf::Keyboard::KeyCount) {
        return "";
    }
    return kKeyNames[code];
}

bool KeyNames::keyCode(const std::string& name, int& code) {
    const std::string wanted = lower(name);
    if (wanted == kNoneName) {
        code = kNone;
        return true;
    }
    // Both sides are lowered, so "space" finds "Space" at index 57, which is its code.
    for (int i = 0; i < sf::Keyboard::KeyCount; ++i) {
        if (lower(kKeyNames[i]) == wanted) {
            code = i;
            return true;
        }
    }
    return false;
}

std::string KeyNames::buttonName(int button) {
    if (button == kNone) {
        return kNoneName;
    }
    return std::string(kButtonWord) + " " + std::to_string(button);
}

bool KeyNames::buttonNumber(const std::string& text, int& button) {
    if (lower(text) == kNoneName) {
        button = kNone;
        return true;
    }
    // "7" or "button 7".
    std::string digits = lower(text);
    // True only when the text starts with the word. "button 7" then becomes " 7" and, with the
    // spaces erased, "7"; "button7" works as well.
    if (digits.rfind(kButtonWord, 0) == 0) {
        digits = digits.substr(std::string(kButtonWord).size());
        digits.erase(0, digits.find_first_not_of(' '));
    }
    int value = 0;
    // Buttons count from 0, so ButtonCount itself is already out of range.
    if (!TextReader::wholeNumber(digits, value) || value >= static_cast<int>(sf::Joystick::ButtonCount)) {
        return false;
    }
    button = value;
    return true;
}
