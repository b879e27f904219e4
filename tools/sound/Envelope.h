#pragma once

// The loudness shape of one note: a linear rise, a fall to the held level, and a fade once the note is let go.
// Every voice of every sound and tune goes through one, which is what keeps notes from clicking on and off.
class Envelope final {
public:
    Envelope() = default;
    Envelope(double attack, double decay, double sustain, double release);

    // Level from 0 to 1, `time` seconds after the note started, for a note held `gate` seconds.
    double level(double time, double gate) const;

    double attack = 0.005;  // seconds to full level
    double decay = 0.05;    // seconds from full to the sustain level
    double sustain = 0.7;   // held level, 0 to 1
    double release = 0.05;  // seconds from the level at let-go to silence
};
