#pragma once

#include "core/Assists.h"
#include "core/MusicState.h"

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

// Everything one game keeps outside its objects: the screens and managers every rule reaches by name, and the shared
// values that tie the timed rules together. Each thread has one (see Globals.h), so several games can run at once,
// one to a thread; a session fills its thread's at start and empties it at its end, and a snapshot of the game
// copies it whole. It holds plain values and pointers only: copying it is copying the game's names.
struct GameState {
    Level* currentLevel = nullptr;  // screen that gets input, update and render; written by the session and screens
    MainGame* mainGame = nullptr;   // the ten screens, built once by the session (Session) and taken down with it
    MainMenu* mainMenu = nullptr;
    Lives* lives = nullptr;
    HowToPlay* howToPlay = nullptr;
    GameOver* gameOver = nullptr;
    TimeUp* timeUp = nullptr;
    YouWin* youWin = nullptr;
    OptionsMenu* optionsMenu = nullptr;              // the options screen, built after the first seven
    TimeAttackResults* timeAttackResults = nullptr;  // a time attack's end: the time against the best
    LevelSelect* levelSelect = nullptr;              // the worlds and their levels, from the title's fifth button

    AudioManager* audioManager = nullptr;          // the sound board; created before any screen
    EnemyManager* enemyManager = nullptr;          // re-created by every level reset
    GameItemsManager* gameItems = nullptr;         // the item store; re-created by every level reset
    MoveablesManager* moveablesManager = nullptr;  // the power-up pool; re-created by every level reset
    MapLoader* mapLoader = nullptr;                // re-created by every level reset
    GameItems* currentItem = nullptr;              // item the store's pass is testing; read by the forwarding response

    // Seconds accumulated by whichever timed wait is running. Every wait adds its dt and resets it to 0 only when
    // its own limit is reached, never when it starts, so waits that overlap shorten or restart each other.
    float timer = 0.f;
    float levelTime = 0.f;     // level clock in time units; run by the main game's LevelClock
    bool timeStopped = false;  // set by pausing and by the pole; cleared by unpausing and the level reset
    bool flagSliding = false;  // set by the pole's first touch, cleared by the flag at the foot of the pole
    // Simulation steps begun since the thread's first game started; counted by the session as each step begins,
    // never reset, so a sprite's note of where it stood as a step began (StepStart) tells whether it belongs to the
    // last step.
    std::uint64_t stepsBegun = 0;
    long liveSprites = 0;  // sprites alive on this thread, in a game or not: what a leak check counts
    // The help the player chose, read by the rules it changes; the designed rules in a new game.
    Assists assists;
    // What the music is at, in the game's steps; the sound board puts its player there after a restore.
    MusicState music;

    // The values a game starts from, as a new session finds them: every screen and manager null, the shared values
    // as at program start. The step count and the sprite census go on across games.
    void clearGame();
};
