#pragma once

#include <cstdint>

// The music as the game hears it: which track, whether it loops, and how far into it the game is, counted in the
// game's own steps. The player that streams it is the process's (its decoding runs on a thread of its own and may
// never be copied or put back with a game); this is the game's part, plain values copied with every snapshot, so a
// game put back at a step can put the player where its music stood then.
struct MusicState {
    static constexpr int kNoTrack = -1;

    int track = kNoTrack;  // by its place among the sound board's tracks; none while no music plays
    bool loops = false;
    bool held = false;            // paused: it stands still until it plays on
    std::uint64_t startedAt = 0;  // the game's step count (`stepsBegun`) in the step it started
    std::uint64_t heldSince = 0;  // the step count when it was last held
    std::uint64_t heldSteps = 0;  // steps it stood held before `heldSince`, since it started

    bool playing() const { return track != kNoTrack; }
    // Steps it has played for, at the step count `now`: the steps it stood held left out.
    std::uint64_t stepsPlayed(std::uint64_t now) const {
        const std::uint64_t until = held ? heldSince : now;
        const std::uint64_t since = startedAt + heldSteps;
        return until > since ? until - since : 0;
    }
};
