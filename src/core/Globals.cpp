#include "core/Globals.h"

namespace {
thread_local GameState thisThreadsGame;
}  // namespace

thread_local GameState& gameState = thisThreadsGame;

thread_local Level*& currentLevel = thisThreadsGame.currentLevel;
thread_local MainGame*& mainGame = thisThreadsGame.mainGame;
thread_local MainMenu*& mainMenu = thisThreadsGame.mainMenu;
thread_local Lives*& lives = thisThreadsGame.lives;
thread_local HowToPlay*& howToPlay = thisThreadsGame.howToPlay;
thread_local GameOver*& gameOver = thisThreadsGame.gameOver;
thread_local TimeUp*& timeUp = thisThreadsGame.timeUp;
thread_local YouWin*& youWin = thisThreadsGame.youWin;
thread_local OptionsMenu*& optionsMenu = thisThreadsGame.optionsMenu;
thread_local TimeAttackResults*& timeAttackResults = thisThreadsGame.timeAttackResults;
thread_local LevelSelect*& levelSelect = thisThreadsGame.levelSelect;

thread_local AudioManager*& audioManager = thisThreadsGame.audioManager;
thread_local EnemyManager*& enemyManager = thisThreadsGame.enemyManager;
thread_local GameItemsManager*& gameItems = thisThreadsGame.gameItems;
thread_local MoveablesManager*& moveablesManager = thisThreadsGame.moveablesManager;
thread_local MapLoader*& mapLoader = thisThreadsGame.mapLoader;
thread_local GameItems*& currentItem = thisThreadsGame.currentItem;

thread_local float& timer = thisThreadsGame.timer;
thread_local float& levelTime = thisThreadsGame.levelTime;
thread_local bool& timeStopped = thisThreadsGame.timeStopped;
thread_local bool& flagSliding = thisThreadsGame.flagSliding;
thread_local std::uint64_t& stepsBegun = thisThreadsGame.stepsBegun;

bool sharedTimerReaches(float dt, float limit) {
    timer += dt;
    if (timer < limit) {
        return false;
    }
    timer = 0.f;
    return true;
}

void resetSharedValues() {
    timer = 0.f;
    levelTime = 0.f;
    timeStopped = false;
    flagSliding = false;
    currentItem = nullptr;
}
