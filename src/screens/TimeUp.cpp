#include "screens/TimeUp.h"

#include "core/Globals.h"
#include "screens/Lives.h"
#include "screens/MainGame.h"
#include "screens/TextFormat.h"

TimeUp::TimeUp(sf::RenderWindow* window, Input* input)
    : TimedScreen(window, input, "Assets/Sprites/Levels/Time Up/background.png", kWaitSeconds) {}

Level* TimeUp::next() {
    TextFormat::setLivesText(mainGame->player);
    return lives;
}
