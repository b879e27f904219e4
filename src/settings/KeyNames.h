#pragma once

#include <string>

// The names the settings file and the options screen give the keyboard's keys and a gamepad's buttons, by the
// window library's key codes. A name reads back to its code, so a file written by the game always reads again.
class KeyNames {
public:
    static constexpr int kNone = -1;  // no key or button bound

    // "Space", "Left", "F5", "Num3"...; "none" for kNone; an empty text for a code the library has no key for.
    static std::string keyName(int code);
    // The code of a key name (letter case does not matter), kNone for "none", or false when no key has that name.
    static bool keyCode(const std::string& name, int& code);
    // "button 7", or "none".
    static std::string buttonName(int button);
    // A button number, or "none"; false for anything else or a number past the library's button count.
    static bool buttonNumber(const std::string& text, int& button);
};
