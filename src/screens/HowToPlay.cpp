#include "screens/HowToPlay.h"

#include "core/Globals.h"
#include "core/Input.h"
#include "screens/Lives.h"
#include "screens/MainGame.h"
#include "screens/MainMenu.h"
#include "screens/MenuButton.h"

HowToPlay::HowToPlay(sf::RenderWindow* window, Input* input) : Level(window, input) {
    loadBackground("Assets/Sprites/Levels/How To Play/background.png");
    MenuButton::setUp(startButton, startTexture, MenuButton::kStartFile, MenuButton::kHowToPlayStart);
    // The cursor keeps its zero size here: only the pointer's own position counts.
    focus.add(MenuButton::box(MenuButton::kHowToPlayStart), 0);
}

void HowToPlay::handleInput(float) {
    switch (focus.read(*input)) {
    case FocusList::Command::Choose:
        start();
        break;
    case FocusList::Command::Back:
        currentLevel = mainMenu;
        break;
    default:
        break;
    }
}

void HowToPlay::update(float) {
    MenuButton::followMouse(cursor, *input, window->getSize());
    if (input->mouseLeft && Collision::checkBoundingBox(&cursor, &startButton)) {
        start();
    }
}

void HowToPlay::start() {
    currentLevel = Lives::readyFor(mainGame->player);
}

void HowToPlay::render() {
    window->draw(background);
    window->draw(startButton);
    focus.draw(*window);
}
