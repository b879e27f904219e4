#pragma once

#include "RecipeLine.h"
#include "ToneEvent.h"

// How one voice sounds, read from "KIND key=value ..." words: the shared setting of every note it plays.
// Keys: duty, gain, adsr=attack,decay,sustain,release, vibrato=rate,depth[,delay], and for placing a voice
// start=seconds (effect layers), pitch=from[,to,seconds] and length=seconds (drum hits).
class VoicePreset final {
public:
    static VoicePreset parse(const RecipeLine& line, std::size_t firstWord);

    // A note of this voice: `gate` seconds from `start`, gliding from one pitch to another over `glide`.
    ToneEvent note(double start, double gate, double fromHertz, double toHertz, double glide) const;

    ToneEvent tone;          // waveform, duty, gain, envelope and vibrato; timing and pitch are per note
    double offset = 0.0;     // seconds the voice waits before its first note
    double fromHertz = 0.0;  // a drum's fixed pitch; 0 when the voice plays written notes
    double toHertz = 0.0;
    double glide = 0.0;
    double length = 0.0;  // a drum's hit length in seconds
};
