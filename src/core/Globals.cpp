/*
 * Defines the shared pointers, null until something is built, and the plain values behind the
 * timed rules.
 */
#include "core/Globals.h"

Level* currentLevel = nullptr;
MainGame* mainGame = nullptr;
MainMenu* mainMenu = nullptr;
Lives* lives = nullptr;
HowToPlay* howToPlay = nullptr;
GameOver* gameOver = nullptr;
TimeUp* timeUp = nullptr;
YouWin* youWin = nullptr;
OptionsMenu* optionsMenu = nullptr;
TimeAttackResults* timeAttackResults = nullptr;
LevelSelect* levelSelect = nullptr;

AudioManager* audioManager = nullptr;
EnemyManager* enemyManager = nullptr;
GameItemsManager* gameItems = nullptr;
MoveablesManager* moveablesManager = nullptr;
MapLoader* mapLoader = nullptr;
GameItems* currentItem = nullptr;

float timer = 0.f;
float levelTime = 0.f;
bool timeStopped = false;
bool flagSliding = false;
std::uint64_t stepsBegun = 0;

bool sharedTimerReaches(float dt, float limit) {
    timer += dt;
    if (timer < limit) {
        return false;
    }
    // Time beyond the limit is dropped: with a limit of 0.5, steps of 0.2 return true on the
    // third, and the next wait starts from 0, not 0.1.
    timer = 0.f;
    return true;
}

// Leaves the screens, the managers and `stepsBegun` as they are.
void resetSharedValues() {
    timer = 0.f;
    levelTime = 0.f;
    timeStopped = false;
    flagSliding = false;
    currentItem = nullptr;
}
