/*
 * Ignores input and counts each step on the shared timer; once waitSeconds is reached, the
 * subclass's next() supplies the new current screen.
 */
#include "screens/TimedScreen.h"

#include "core/Globals.h"

TimedScreen::TimedScreen(sf::RenderWindow* window, Input* input, const char* backgroundFile, float waitSeconds)
    : Level(window, input), waitSeconds(waitSeconds) {
    loadBackground(backgroundFile);
}

void TimedScreen::handleInput(float) {}

void TimedScreen::update(float dt) {
    // Whatever lies beyond the wait is dropped.
    if (sharedTimerReaches(dt, waitSeconds)) {
        currentLevel = next();
    }
}

void TimedScreen::render() {
    window->draw(background);
}
