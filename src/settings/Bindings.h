#pragma once

// Which keys and gamepad buttons do each of the game's actions. The frame loop turns a key or button into the
// action's slot of the input record (the key code the game has always read for it: the Up slot is the jump), so
// the game, and a replay, see actions and never the keys the player chose for them.
class Bindings {
public:
    enum Action { Left, Right, Jump, Crouch, Pause, Restart, Rewind, kActionCount };
    static constexpr int kKeysPerAction = 2;  // a key and a second key

    struct Binding {
        int keys[kKeysPerAction];  // the window library's key codes, or KeyNames::kNone
        int button;                // gamepad button number, or KeyNames::kNone
    };

    // The arrows and Escape as the game always had them, Space as a second jump key, F5 for the restart, the left
    // Shift for the rewind; the south button jumps, Start pauses, Back restarts and the left shoulder rewinds. The
    // D-pad and the stick always steer and are not bound.
    static Bindings defaults();

    // The input record's key slot an action sets.
    static int slotOf(int action);
    // Lower-case name, as the settings file spells it: "left", "jump"...
    static const char* nameOf(int action);

    bool usesKey(int action, int key) const;
    bool usesButton(int action, int button) const;
    // The first action other than `action` that the same key or button also does, or -1.
    int keyClash(int action, int key) const;
    int buttonClash(int action, int button) const;
    // True when any key or button of `action` does another action as well.
    bool clashes(int action) const;

    bool operator==(const Bindings& other) const;
    bool operator!=(const Bindings& other) const { return !(*this == other); }

    Binding actions[kActionCount];
};
