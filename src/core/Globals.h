#pragma once

// Every global of the game lives here: the single managers and screens, and the few shared values that tie the
// timed rules together. Each thread has its own set (its GameState), so a game is played on one thread and another
// game may run beside it on another. This is the ground floor of the source tree: every subsystem may include it,
// and it includes nothing of theirs (the classes are only declared).

#include "core/GameState.h"

// This thread's game: the names below are its fields, read and written as the globals they have always been.
extern thread_local GameState gameState;

extern thread_local Level*& currentLevel;
extern thread_local MainGame*& mainGame;
extern thread_local MainMenu*& mainMenu;
extern thread_local Lives*& lives;
extern thread_local HowToPlay*& howToPlay;
extern thread_local GameOver*& gameOver;
extern thread_local TimeUp*& timeUp;
extern thread_local YouWin*& youWin;
extern thread_local OptionsMenu*& optionsMenu;
extern thread_local TimeAttackResults*& timeAttackResults;
extern thread_local LevelSelect*& levelSelect;

extern thread_local AudioManager*& audioManager;
extern thread_local EnemyManager*& enemyManager;
extern thread_local GameItemsManager*& gameItems;
extern thread_local MoveablesManager*& moveablesManager;
extern thread_local MapLoader*& mapLoader;
extern thread_local GameItems*& currentItem;

extern thread_local float& timer;
// One frame of a wait on `timer`: adds `dt` and, once the sum has reached `limit`, sets it back to 0 and returns
// true. It never resets the timer when a wait starts, which is what lets overlapping waits disturb each other.
bool sharedTimerReaches(float dt, float limit);
extern thread_local float& levelTime;
extern thread_local bool& timeStopped;
extern thread_local bool& flagSliding;
extern thread_local std::uint64_t& stepsBegun;

// Puts timer, levelTime, timeStopped, flagSliding and currentItem back to their values at program start, for
// programs that build the game more than once in one run (the tests, the benchmark).
void resetSharedValues();
