#pragma once

// What the player is doing with the keyboard, the mouse and a gamepad, as the frame loop last saw it. Game logic
// reads only this record, never the real devices, so a test can script it.
struct Input {
    static constexpr int kKeyCount = 256;

    bool keys[kKeyCount] = {};  // held keys, indexed by the library's key code: the keyboard's and a gamepad's
    int mouseX = 0;             // window pixels
    int mouseY = 0;
    bool mouseLeft = false;
    bool mouseRight = false;  // part of the record and kept up to date, though no screen reads it

    // Which device holds each key, kept by the frame loop so that letting go on one device does not release a key
    // that the other still holds. A reader consumes a press by clearing `keys` alone.
    bool keyboardKeys[kKeyCount] = {};
    bool padKeys[kKeyCount] = {};
    bool padChoose = false;  // a gamepad's south button or Start is held; the menus take it for "start game"
};

// Key codes the game reads (the window library's numbering).
namespace KeyCode {
constexpr int Escape = 36;
constexpr int Left = 71;
constexpr int Right = 72;
constexpr int Up = 73;
constexpr int Down = 74;
constexpr int F5 = 89;   // restarts a level given on the command line, read anew
constexpr int F11 = 95;  // switches between the window and fullscreen
}  // namespace KeyCode
