#pragma once

#include "core/Globals.h"

#include <memory>

// Puts every global aside while a second game is built and played inside the first, then puts them back: the
// stored best of a level chosen in the level select is checked by playing it through the rules in a game of its
// own, while the player's game waits at the select. While the stash lives, the globals are as at program start, so
// the inner game builds its own; the inner game must be taken down before the stash is.
class GlobalsStash {
public:
    GlobalsStash();
    ~GlobalsStash();
    GlobalsStash(const GlobalsStash&) = delete;
    GlobalsStash& operator=(const GlobalsStash&) = delete;

private:
    struct Values;
    std::unique_ptr<Values> kept;
};
