#include "screens/HowToPlay.h"

#include "core/Globals.h"
#include "core/Input.h"
#include "screens/Lives.h"
#include "screens/MainGame.h"
#include "screens/MenuButton.h"

HowToPlay::HowToPlay(sf::RenderWindow* window, Input* input) : Level(window, input) {
    loadBackground("Assets/Sprites/Levels/How To Play/background.png");
    MenuButton::setUp(startButton, startTexture, MenuButton::kStartFile, MenuButton::kHowToPlayStart);
    // The cursor keeps its zero size here: only the pointer's own position counts.
}

void HowToPlay::handleInput(float) {}

void HowToPlay::update(float) {
    MenuButton::followMouse(cursor, *input, window->getSize());
    // A gamepad has no pointer: its south button or Start chooses "start game".
    if (input->padChoose || (input->mouseLeft && Collision::checkBoundingBox(&cursor, &startButton))) {
        currentLevel = Lives::readyFor(mainGame->player);
    }
}

void HowToPlay::render() {
    window->draw(background);
    window->draw(startButton);
}
