/*
 * Shows its picture for 17 seconds, then makes the global mainMenu current.
 */
#include "screens/YouWin.h"

#include "core/Globals.h"
#include "screens/MainMenu.h"

YouWin::YouWin(sf::RenderWindow* window, Input* input)
    : TimedScreen(window, input, "Assets/Sprites/Levels/You Win/background.png", kWaitSeconds) {}

Level* YouWin::next() {
    return mainMenu;
}
