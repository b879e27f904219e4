#include "core/GlobalsStash.h"

// Every global of Globals.h, by value. A global added there is added here too: the stash test checks them all.
struct GlobalsStash::Values {
    Level* currentLevel;
    MainGame* mainGame;
    MainMenu* mainMenu;
    Lives* lives;
    HowToPlay* howToPlay;
    GameOver* gameOver;
    TimeUp* timeUp;
    YouWin* youWin;
    OptionsMenu* optionsMenu;
    TimeAttackResults* timeAttackResults;
    LevelSelect* levelSelect;
    AudioManager* audioManager;
    EnemyManager* enemyManager;
    GameItemsManager* gameItems;
    MoveablesManager* moveablesManager;
    MapLoader* mapLoader;
    GameItems* currentItem;
    float timer;
    float levelTime;
    bool timeStopped;
    bool flagSliding;
};

GlobalsStash::GlobalsStash()
    : kept(std::make_unique<Values>(Values{
          currentLevel,     mainGame,    mainMenu,          lives,       howToPlay,    gameOver,     timeUp,
          youWin,           optionsMenu, timeAttackResults, levelSelect, audioManager, enemyManager, gameItems,
          moveablesManager, mapLoader,   currentItem,       timer,       levelTime,    timeStopped,  flagSliding})) {
    currentLevel = nullptr;
    mainGame = nullptr;
    mainMenu = nullptr;
    lives = nullptr;
    howToPlay = nullptr;
    gameOver = nullptr;
    timeUp = nullptr;
    youWin = nullptr;
    optionsMenu = nullptr;
    timeAttackResults = nullptr;
    levelSelect = nullptr;
    audioManager = nullptr;
    enemyManager = nullptr;
    gameItems = nullptr;
    moveablesManager = nullptr;
    mapLoader = nullptr;
    resetSharedValues();
    // stepsBegun is left running: it only ever counts up, and the outer game's notes of where its sprites stood
    // stay older than its next step either way.
}

GlobalsStash::~GlobalsStash() {
    currentLevel = kept->currentLevel;
    mainGame = kept->mainGame;
    mainMenu = kept->mainMenu;
    lives = kept->lives;
    howToPlay = kept->howToPlay;
    gameOver = kept->gameOver;
    timeUp = kept->timeUp;
    youWin = kept->youWin;
    optionsMenu = kept->optionsMenu;
    timeAttackResults = kept->timeAttackResults;
    levelSelect = kept->levelSelect;
    audioManager = kept->audioManager;
    enemyManager = kept->enemyManager;
    gameItems = kept->gameItems;
    moveablesManager = kept->moveablesManager;
    mapLoader = kept->mapLoader;
    currentItem = kept->currentItem;
    timer = kept->timer;
    levelTime = kept->levelTime;
    timeStopped = kept->timeStopped;
    flagSliding = kept->flagSliding;
}
