#include "screens/GameOver.h"

#include "core/Globals.h"
#include "screens/MainMenu.h"

GameOver::GameOver(sf::RenderWindow* window, Input* input)
    : TimedScreen(window, input, "Assets/Sprites/Levels/Game Over/background.png", kWaitSeconds) {}

Level* GameOver::next() {
    return mainMenu;
}
