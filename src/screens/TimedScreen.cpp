#include "screens/TimedScreen.h"

#include "app/Globals.h"

TimedScreen::TimedScreen(sf::RenderWindow* window, Input* input, const char* backgroundFile, float waitSeconds)
    : Level(window, input), waitSeconds(waitSeconds) {
    loadBackground(backgroundFile);
}

void TimedScreen::handleInput(float) {}

void TimedScreen::update(float dt) {
    timer += dt;
    if (timer >= waitSeconds) {
        timer = 0.f;  // whatever lies beyond the wait is dropped
        currentLevel = next();
    }
}

void TimedScreen::render() {
    window->draw(background);
}
