#pragma once

#include <iosfwd>

// Whether this machine can play sound at all. Without a playback device the audio library still accepts every call,
// and fails each one with a message of its own: thousands of lines a second while music streams. So the game looks
// for a device once, before it builds its sound board, and without one builds none and says so in one line.
class SoundDevice {
public:
    static constexpr const char* kAbsentLine = "pellimor: no sound device can be opened: the game plays without sound";

    // Opens the default playback device and a context on it, and closes them again: true when both could be had.
    // Whatever the audio libraries write to standard error while they try stays off the terminal.
    static bool opens();
    // The answer of the first call for the rest of the run (every session asks; the device is looked for once),
    // and, without a device, `kAbsentLine` on `notes` that first time only.
    static bool present(std::ostream& notes);
};
