#include "screens/MainMenu.h"

#include "core/Globals.h"
#include "core/Input.h"
#include "screens/HowToPlay.h"
#include "screens/Lives.h"
#include "screens/MainGame.h"
#include "screens/MenuButton.h"

namespace {
// The invisible box under the pointer: a button counts as touched up to this far above or left of the pointer.
constexpr float kCursorSize = 48.f;
}  // namespace

MainMenu::MainMenu(sf::RenderWindow* window, Input* input) : Level(window, input) {
    cursor.setSize({kCursorSize, kCursorSize});
    cursor.collisionBox = {0.f, 0.f, kCursorSize, kCursorSize};
    MenuButton::setUp(startButton, startTexture, MenuButton::kStartFile, MenuButton::kMenuStart);
    MenuButton::setUp(howToPlayButton, howToPlayTexture, MenuButton::kHowToPlayFile, MenuButton::kMenuHowToPlay);
    loadBackground("Assets/Sprites/Levels/Main Menu/background.png");
}

void MainMenu::handleInput(float) {}

void MainMenu::update(float) {
    MenuButton::followMouse(cursor, *input, window->getSize());
    // A gamepad has no pointer: its south button or Start chooses "start game".
    if (input->padChoose) {
        currentLevel = Lives::readyFor(mainGame->player);
        return;
    }
    // The test is on the button being held, not on a press: holding it while moving onto a button chooses it.
    if (!input->mouseLeft) {
        return;
    }
    // Start wins when the cursor box touches both buttons.
    if (Collision::checkBoundingBox(&cursor, &startButton)) {
        currentLevel = Lives::readyFor(mainGame->player);
    } else if (Collision::checkBoundingBox(&cursor, &howToPlayButton)) {
        currentLevel = howToPlay;
    }
}

void MainMenu::render() {
    window->draw(background);
    window->draw(startButton);
    window->draw(howToPlayButton);
}
