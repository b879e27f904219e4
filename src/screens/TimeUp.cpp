/*
 * Holds its picture for three seconds, then lets Lives::readyFor prepare the next screen from
 * mainGame's player.
 */
#include "screens/TimeUp.h"

#include "core/Globals.h"
#include "screens/Lives.h"
#include "screens/MainGame.h"

TimeUp::TimeUp(sf::RenderWindow* window, Input* input)
    : TimedScreen(window, input, "Assets/Sprites/Levels/Time Up/background.png", kWaitSeconds) {}

Level* TimeUp::next() {
    return Lives::readyFor(mainGame->player);
}
