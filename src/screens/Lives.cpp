#include "screens/Lives.h"

#include "core/Globals.h"
#include "screens/MainGame.h"
#include "screens/TextFormat.h"

Lives::Lives(sf::RenderWindow* window, Input* input)
    : TimedScreen(window, input, "Assets/Sprites/Levels/Lives/background.png", kWaitSeconds) {}

void Lives::render() {
    TimedScreen::render();
    window->draw(countText);
}

Level* Lives::readyFor(const Pemble& hero) {
    TextFormat::setLivesText(hero);
    return lives;
}

Level* Lives::next() {
    return mainGame;
}
