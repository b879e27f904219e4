#pragma once

// What the player is doing with the keyboard and mouse, as the frame loop last saw it. Game logic reads only this
// record, never the real devices, so a test can script it.
struct Input {
    static constexpr int kKeyCount = 256;

    bool keys[kKeyCount] = {};  // held keys, indexed by the library's key code
    int mouseX = 0;             // window pixels
    int mouseY = 0;
    bool mouseLeft = false;
    bool mouseRight = false;
};

// Key codes the game reads.
namespace KeyCode {
constexpr int Escape = 36;
constexpr int Left = 71;
constexpr int Right = 72;
constexpr int Up = 73;
constexpr int Down = 74;
}  // namespace KeyCode
