#include "screens/GameOver.h"

#include "core/Globals.h"
#include "screens/LevelSelect.h"
#include "screens/MainGame.h"
#include "screens/MainMenu.h"

GameOver::GameOver(sf::RenderWindow* window, Input* input)
    : TimedScreen(window, input, "Assets/Sprites/Levels/Game Over/background.png", kWaitSeconds) {}

Level* GameOver::next() {
    // A game of a level chosen in the level select ends back there; every other game ends at the title.
    Level* menu = mainGame != nullptr ? mainGame->menuToReturnTo() : mainMenu;
    if (menu == levelSelect) {
        levelSelect->refresh();
        levelSelect->enter();
    }
    return menu;
}
