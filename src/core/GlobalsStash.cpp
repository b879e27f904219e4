#include "core/GlobalsStash.h"

struct GlobalsStash::Values {
    GameState state;
};

GlobalsStash::GlobalsStash() : kept(std::make_unique<Values>(Values{gameState})) {
    // The step count is left running: it only ever counts up, and the outer game's notes of where its sprites
    // stood stay older than its next step either way.
    gameState.clearGame();
}

GlobalsStash::~GlobalsStash() {
    const std::uint64_t steps = gameState.stepsBegun;
    const long sprites = gameState.liveSprites;
    gameState = kept->state;
    gameState.stepsBegun = steps;
    gameState.liveSprites = sprites;
}
