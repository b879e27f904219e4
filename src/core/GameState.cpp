/*
 * Resets a game in place, letting two running counts survive.
 */
#include "core/GameState.h"

void GameState::clearGame() {
    const std::uint64_t steps = stepsBegun;
    const long sprites = liveSprites;
    *this = GameState();
    stepsBegun = steps;
    liveSprites = sprites;
}
