#pragma once

#include <cstddef>
#include <vector>

// The memory one game lives in: while a game's code runs on a thread, everything it allocates with `new` (its
// screens, managers, sprites, strings and containers, and what the graphics library allocates for them) comes
// from one range of addresses of its own. Copying the range's used bytes copies the whole game; copying them back
// puts the game back exactly as it was, every object at the same address, so no pointer needs mending. That is
// what makes a snapshot of a game cost a copy of a few hundred kilobytes instead of a copy of the process.
//
// The rule that keeps it sound: memory outside the range never holds a pointer into it that may change, and the
// game never keeps anything of the process's that a restore could leave it holding twice. What belongs to the
// process (decoded pictures, a level file's markers, the library's own tables) is allocated under `Outside`;
// whatever is freed, wherever it came from, goes back where it came from. A game's memory is used by one thread.
class GameMemory {
public:
    static constexpr std::size_t kReach = std::size_t{256} << 20;  // the most one game may allocate: 256 MiB
    static constexpr std::size_t kGames = 64;                      // games that may live at once in a process

    // Takes a range no living game uses (the one freed longest ago); throws std::bad_alloc when every one is in use.
    GameMemory();
    // Gives the range back: its pages are returned to the system and made unreadable, so a pointer that outlived
    // its game fails at once instead of reading another game's memory.
    ~GameMemory();
    GameMemory(const GameMemory&) = delete;
    GameMemory& operator=(const GameMemory&) = delete;

    // While one lives, `new` on this thread allocates in `memory`; they nest.
    class Use {
    public:
        explicit Use(GameMemory& memory);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        GameMemory* before;
    };
    // While one lives, `new` on this thread allocates from the process's heap: for what outlives the game, or is
    // shared by every game (caches, the graphics library's own state).
    class Outside {
    public:
        Outside();
        ~Outside();
        Outside(const Outside&) = delete;
        Outside& operator=(const Outside&) = delete;

    private:
        GameMemory* before;
    };

    // The game memory this thread allocates in now; null outside every game.
    static GameMemory* current();
    // Games in memory of their own alive in the process now, on every thread.
    static std::size_t gamesAlive();
    // True when `block` lies in some game's range.
    static bool holds(const void* block);

    void* allocate(std::size_t size, std::size_t alignment);
    // Frees a block of any game's memory; a block of a game already gone is forgotten.
    static void release(void* block);

    // The bytes in use, from the start of the range: what a copy of the game holds.
    std::size_t usedBytes() const;
    void copyOut(std::vector<unsigned char>& into) const;
    // Puts back bytes copied out of this same memory; everything allocated since is forgotten with them.
    void copyIn(const std::vector<unsigned char>& from);

private:
    struct Book;
    Book* book;
    std::size_t slot;
};
