/*
 * Holds each thread's game and binds the global names to its fields, so a write through either is
 * seen by both. The two functions below work on the calling thread's values alone.
 */
#include "core/Globals.h"

thread_local GameState gameState;

// A reference stays bound for the thread's life: a reset or restore must assign into gameState, as
// clearGame does, never replace the object.
thread_local Level*& currentLevel = gameState.currentLevel;
thread_local MainGame*& mainGame = gameState.mainGame;
thread_local MainMenu*& mainMenu = gameState.mainMenu;
thread_local Lives*& lives = gameState.lives;
thread_local HowToPlay*& howToPlay = gameState.howToPlay;
thread_local GameOver*& gameOver = gameState.gameOver;
thread_local TimeUp*& timeUp = gameState.timeUp;
thread_local YouWin*& youWin = gameState.youWin;
thread_local OptionsMenu*& optionsMenu = gameState.optionsMenu;
thread_local TimeAttackResults*& timeAttackResults = gameState.timeAttackResults;
thread_local LevelSelect*& levelSelect = gameState.levelSelect;

thread_local AudioManager*& audioManager = gameState.audioManager;
thread_local EnemyManager*& enemyManager = gameState.enemyManager;
thread_local GameItemsManager*& gameItems = gameState.gameItems;
thread_local MoveablesManager*& moveablesManager = gameState.moveablesManager;
thread_local MapLoader*& mapLoader = gameState.mapLoader;
thread_local GameItems*& currentItem = gameState.currentItem;

thread_local float& timer = gameState.timer;
thread_local float& levelTime = gameState.levelTime;
thread_local bool& timeStopped = gameState.timeStopped;
thread_local bool& flagSliding = gameState.flagSliding;
thread_local std::uint64_t& stepsBegun = gameState.stepsBegun;

bool sharedTimerReaches(float dt, float limit) {
    timer += dt;
    if (timer < limit) {
        return false;
    }
    // The excess is dropped, not carried over: at 0.98 with dt 0.05 and limit 1, the sum 1.03
    // becomes 0, not 0.03.
    timer = 0.f;
    return true;
}

// Narrower than clearGame: screens, managers, assists and music stay as they are.
void resetSharedValues() {
    timer = 0.f;
    levelTime = 0.f;
    timeStopped = false;
    flagSliding = false;
    currentItem = nullptr;
}
