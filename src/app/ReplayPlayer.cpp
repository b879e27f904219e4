/*
 * Drives a session from a recording: beforeStep writes the recorded changes into the input record,
 * afterStep counts the finished step, and outcomeNow reads the result from the global screens and
 * clock.
 */
#include "app/ReplayPlayer.h"

#include "core/Globals.h"
#include "screens/GameOver.h"
#include "screens/HowToPlay.h"
#include "screens/Lives.h"
#include "screens/MainGame.h"
#include "screens/MainMenu.h"
#include "screens/TimeUp.h"
#include "screens/YouWin.h"

namespace {

const char* screenName(const Level* screen) {
    const struct {
        const Level* screen;
        const char* name;
    } names[] = {{mainMenu, "main-menu"}, {howToPlay, "how-to-play"}, {lives, "lives"},   {mainGame, "main-game"},
                 {gameOver, "game-over"}, {timeUp, "time-up"},        {youWin, "you-win"}};
    for (const auto& entry : names) {
        // Without the null test, a null currentLevel would match a screen that is not built.
        if (entry.screen != nullptr && entry.screen == screen) {
            return entry.name;
        }
    }
    return "none";
}

}  // namespace

ReplayPlayer::ReplayPlayer(Replay replay) : replay(std::move(replay)) {}

void ReplayPlayer::beforeStep(std::uint64_t step, Input& input) {
    // The cursor only moves forward, so steps must come in rising order. With changes at 3 and 7,
    // step 3 applies the first and the second waits; a start at step 5 would pass over the first
    // unapplied.
    while (nextChange < replay.steps.size() && replay.steps[nextChange].step <= step) {
        if (replay.steps[nextChange].step == step) {
            Replay::apply(replay.steps[nextChange].changes, input);
        }
        ++nextChange;
    }
}

void ReplayPlayer::afterStep(std::uint64_t step, const Input&) {
    // Steps count from zero: after step 0, one has run.
    stepsRun = step + 1;
}

Replay::Outcome ReplayPlayer::outcomeNow() {
    Replay::Outcome outcome;
    outcome.screen = screenName(currentLevel);
    if (mainGame != nullptr) {
        outcome.score = mainGame->player.score;
        outcome.coins = mainGame->player.coins;
        outcome.lives = mainGame->player.lifeCount;
    }
    outcome.clock = levelTime;
    return outcome;
}
