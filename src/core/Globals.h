#pragma once

// Every global of the game lives here: the single managers and screens, and the few shared values that tie the
// timed rules together. All of them are touched only on the main thread. This is the ground floor of the source
// tree: every subsystem may include it, and it includes nothing of theirs (the classes are only declared).

#include <cstdint>

class Level;
class MainGame;
class MainMenu;
class Lives;
class HowToPlay;
class GameOver;
class TimeUp;
class YouWin;
class OptionsMenu;
class TimeAttackResults;
class LevelSelect;
class AudioManager;
class EnemyManager;
class GameItemsManager;
class MoveablesManager;
class MapLoader;
class GameItems;

extern Level* currentLevel;  // screen that gets input, update and render; written by the session and the screens
extern MainGame* mainGame;   // the ten screens, built once by the session (Session) and taken down with it
extern MainMenu* mainMenu;
extern Lives* lives;
extern HowToPlay* howToPlay;
extern GameOver* gameOver;
extern TimeUp* timeUp;
extern YouWin* youWin;
extern OptionsMenu* optionsMenu;              // the options screen, built after the first seven
extern TimeAttackResults* timeAttackResults;  // a time attack's end: the time against the best
extern LevelSelect* levelSelect;              // the worlds and their levels, from the title's fifth button

extern AudioManager* audioManager;          // the sound board; created before any screen
extern EnemyManager* enemyManager;          // re-created by every level reset
extern GameItemsManager* gameItems;         // the item store; re-created by every level reset
extern MoveablesManager* moveablesManager;  // the power-up pool; re-created by every level reset
extern MapLoader* mapLoader;                // re-created by every level reset
extern GameItems* currentItem;              // item the store's pass is testing; read by the forwarding response

// Seconds accumulated by whichever timed wait is running. Every wait adds its dt and resets it to 0 only when
// its own limit is reached, never when it starts, so waits that overlap shorten or restart each other.
extern float timer;
// One frame of a wait on `timer`: adds `dt` and, once the sum has reached `limit`, sets it back to 0 and returns
// true. It never resets the timer when a wait starts, which is what lets overlapping waits disturb each other.
bool sharedTimerReaches(float dt, float limit);
extern float levelTime;   // level clock in time units; run by the main game's LevelClock
extern bool timeStopped;  // set by pausing and by the pole; cleared by unpausing and the level reset
extern bool flagSliding;  // set by the pole's first touch, cleared by the flag at the foot of the pole
// Simulation steps begun since the program started; counted by the session as each step begins, never reset, so a
// sprite's note of where it stood as a step began (StepStart) tells whether it belongs to the last step.
extern std::uint64_t stepsBegun;

// Puts timer, levelTime, timeStopped, flagSliding and currentItem back to their values at program start, for
// programs that build the game more than once in one run (the tests, the benchmark).
void resetSharedValues();
