#pragma once

#include <cstdint>

// What the player is doing with the keyboard, the mouse and a gamepad, as the frame loop last saw it. Game logic
// reads only this record, never the real devices, so a test can script it. Only its writers change it: the frame
// loop, a replay being played and the session's step count; the screens read it and take presses through Presses.
struct Input {
    static constexpr int kKeyCount = 256;

    // The one-press commands: each made by one press (a held key's repeats count for the action slots, as the window
    // library's presses always did, but not for the menus), and each stamped with the step it was made for. A press
    // acts in that step alone, on the first reader that takes it (Presses): never again on the screen that follows,
    // in that step or later, and a press no screen took is gone when its step ends.
    enum Press {
        MenuUp,      // Up arrow; the D-pad or the stick leaning up
        MenuDown,    // Down arrow; D-pad or stick down
        MenuLeft,    // Left arrow; D-pad or stick left: the value before, on the options screen
        MenuRight,   // Right arrow; D-pad or stick right
        MenuChoose,  // Enter or Space; a gamepad's south button or Start
        MenuBack,    // Escape; a gamepad's east button
        Pause,       // the pause action (Bindings::Pause), pressed anew or repeating while held
        Restart,     // the restart action (Bindings::Restart), the same way
        Backspace,   // the Backspace key: gives a paused time attack up
        Key,         // any key, by its code in `pressedKey`: the options screen's "press the new key"
        Button,      // any gamepad button, by its number in `pressedButton`
        kPressCount
    };
    // Makes `press` in the step the record is for, as the frame loop does for a key pressed between two steps.
    void press(Press which) { stamps[which] = step + 1; }
    void pressKey(int code) {
        pressedKey = code;
        press(Key);
    }
    void pressButton(int button) {
        pressedButton = button;
        press(Button);
    }
    // True when `press` was made for the step the record is for (taken or not: see Presses).
    bool pressedNow(Press which) const { return stamps[which] == step + 1; }

    // The game's actions, each in the slot of the key code the game has always read for it (KeyCode below): the
    // frame loop sets a slot while a key or button bound to its action is held (see Bindings). Keys that no action
    // uses are recorded under their own code, and nothing reads them. Held keys only: no reader clears a slot.
    bool keys[kKeyCount] = {};
    int mouseX = 0;  // window pixels
    int mouseY = 0;
    bool mouseLeft = false;
    bool mouseRight = false;  // part of the record and kept up to date, though no screen reads it

    // What each device holds, kept by the frame loop so that letting go on one device does not release a slot
    // that the other still holds: the keyboard's own keys by their code, and the slots the gamepads hold.
    bool keyboardKeys[kKeyCount] = {};
    bool padKeys[kKeyCount] = {};
    bool padChoose = false;  // a gamepad's south button or Start is held

    // The step the record is for: the one running, or between two steps the next one, so that a press made between
    // them is stamped for the step that will read it. Written by the session alone.
    std::uint64_t step = 0;
    // Each press's stamp: 1 and up for the step it was made for, counted from 1; 0 for one never made.
    std::uint64_t stamps[kPressCount] = {};
    // The last key and gamepad button pressed, by the window library's numbering, -1 for none: meant for the step
    // of the Key and Button presses.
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
// The rewind action's slot: past every key the window library numbers, so that no key unbound sets it.
constexpr int Rewind = 120;
}  // namespace KeyCode
