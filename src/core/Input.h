#pragma once

// What the player is doing with the keyboard, the mouse and a gamepad, as the frame loop last saw it. Game logic
// reads only this record, never the real devices, so a test can script it.
struct Input {
    static constexpr int kKeyCount = 256;

    // The menus' one-press commands. Each is set by one press (not by a held key's repeats) and cleared by the
    // screen that acts on it; after every step the frame loop clears what no screen took, so a press acts once,
    // and never again on the screen that follows.
    struct MenuPresses {
        bool up = false;      // Up arrow; the D-pad or the stick leaning up
        bool down = false;    // Down arrow; D-pad or stick down
        bool left = false;    // Left arrow; D-pad or stick left: the value before, on the options screen
        bool right = false;   // Right arrow; D-pad or stick right
        bool choose = false;  // Enter or Space; a gamepad's south button or Start
        bool back = false;    // Escape; a gamepad's east button
    };

    // The game's actions, each in the slot of the key code the game has always read for it (KeyCode below): the
    // frame loop sets a slot while a key or button bound to its action is held (see Bindings). Keys that no action
    // uses are recorded under their own code, and nothing reads them.
    bool keys[kKeyCount] = {};
    int mouseX = 0;  // window pixels
    int mouseY = 0;
    bool mouseLeft = false;
    bool mouseRight = false;  // part of the record and kept up to date, though no screen reads it

    // What each device holds, kept by the frame loop so that letting go on one device does not release a slot
    // that the other still holds: the keyboard's own keys by their code, and the slots the gamepads hold. A reader
    // consumes a press by clearing `keys` alone.
    bool keyboardKeys[kKeyCount] = {};
    bool padKeys[kKeyCount] = {};
    bool padChoose = false;  // a gamepad's south button or Start is held
    MenuPresses menu;
    // The last key and gamepad button pressed in this step, by the window library's numbering, for the options
    // screen's "press the new key"; -1 for none. Cleared after every step like the menu presses.
    int pressedKey = -1;
    int pressedButton = -1;
};

// Key codes the game reads (the window library's numbering).
namespace KeyCode {
constexpr int Escape = 36;
constexpr int Left = 71;
constexpr int Right = 72;
constexpr int Up = 73;
constexpr int Down = 74;
constexpr int Space = 57;
constexpr int Enter = 58;
constexpr int Backspace = 59;
constexpr int F5 = 89;   // the restart action's slot: restarts a level given on the command line, read anew
constexpr int F11 = 95;  // switches between the window and fullscreen
}  // namespace KeyCode
