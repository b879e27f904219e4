#pragma once

#include "core/GameState.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Session;

// A whole game as it stood at one step, held in memory: the bytes of its game memory, its thread's names and the
// session's own fields. Restored into the session it was taken from, the game goes on from there step for step as
// it did the first time. Taking one again into the same snapshot reuses its buffers.
class GameSnapshot {
public:
    bool empty() const { return owner == 0; }
    // The bytes it holds.
    std::size_t size() const { return memory.size() + fields.size() + sizeof(GameState); }

private:
    friend class Session;
    std::uint64_t owner = 0;            // the serial number of the session it was taken from
    std::vector<unsigned char> memory;  // the game memory's used bytes
    std::vector<unsigned char> fields;  // the session object's own bytes
    GameState state;                    // the thread's names as they stood
};
