#include "screens/MainMenu.h"

#include "core/Globals.h"
#include "core/Input.h"
#include "core/Presses.h"
#include "screens/HowToPlay.h"
#include "screens/LevelSelect.h"
#include "screens/Lives.h"
#include "screens/MainGame.h"
#include "screens/MenuButton.h"
#include "screens/OptionsMenu.h"

namespace {
// The invisible box under the pointer: a button counts as touched up to this far above or left of the pointer.
constexpr float kCursorSize = 48.f;
}  // namespace

MainMenu::MainMenu(sf::RenderWindow* window, Input* input) : Level(window, input) {
    cursor.setSize({kCursorSize, kCursorSize});
    cursor.collisionBox = {0.f, 0.f, kCursorSize, kCursorSize};
    MenuButton::setUp(startButton, startTexture, MenuButton::kStartFile, MenuButton::kMenuStart);
    MenuButton::setUp(howToPlayButton, howToPlayTexture, MenuButton::kHowToPlayFile, MenuButton::kMenuHowToPlay);
    MenuButton::setUp(optionsButton, optionsTexture, MenuButton::kOptionsFile, MenuButton::kMenuOptions);
    MenuButton::setUp(timeAttackButton, timeAttackTexture, MenuButton::kTimeAttackFile, MenuButton::kMenuTimeAttack);
    MenuButton::setUp(levelsButton, levelsTexture, MenuButton::kLevelsFile, MenuButton::kMenuLevels);
    MenuButton::setUp(quitButton, quitTexture, MenuButton::kQuitFile, MenuButton::kMenuQuit);
    loadBackground("Assets/Sprites/Levels/Main Menu/background.png");
    focus.add(MenuButton::box(MenuButton::kMenuStart), Start);
    focus.add(MenuButton::box(MenuButton::kMenuHowToPlay), HowToPlayButton);
    focus.add(MenuButton::box(MenuButton::kMenuOptions), Options);
    focus.add(MenuButton::box(MenuButton::kMenuTimeAttack), TimeAttack);
    // Each button is a row of its own, so Down walks them in order, quit last as it always was.
    focus.add(MenuButton::box(MenuButton::kMenuLevels), Levels);
    focus.add(MenuButton::box(MenuButton::kMenuQuit), Quit);
}

void MainMenu::handleInput(float) {
    // The title has nowhere to go back to.
    switch (focus.read(*presses)) {
    case FocusList::Command::Choose:
        choose(focus.focus);
        break;
    case FocusList::Command::More:
        // The level select and quit stand side by side: Right and Left step between them.
        if (focus.focus == Levels) {
            focus.focus = Quit;
        }
        break;
    case FocusList::Command::Less:
        if (focus.focus == Quit) {
            focus.focus = Levels;
        }
        break;
    default:
        break;
    }
}

void MainMenu::update(float) {
    if (chosen.what != PlayChoice::What::Nothing) {
        return;  // chosen in this step's input: the title is left after the step
    }
    MenuButton::followMouse(cursor, *input, window->getSize());
    const int touched = buttonUnderCursor();
    focus.followPointer(cursor.getPosition(), touched);
    // The test is on the button being held, not on a press: holding it while moving onto a button chooses it.
    if (input->mouseLeft && touched != -1) {
        choose(touched);
    }
}

int MainMenu::buttonUnderCursor() const {
    // Start wins when the cursor box touches more than one button, then how-to-play, then options, then the time
    // attack, then the level select: quit, the last, never takes a hold that touches another button as well.
    if (Collision::checkBoundingBox(&cursor, &startButton)) {
        return Start;
    }
    if (Collision::checkBoundingBox(&cursor, &howToPlayButton)) {
        return HowToPlayButton;
    }
    if (Collision::checkBoundingBox(&cursor, &optionsButton)) {
        return Options;
    }
    if (Collision::checkBoundingBox(&cursor, &timeAttackButton)) {
        return TimeAttack;
    }
    if (Collision::checkBoundingBox(&cursor, &levelsButton)) {
        return Levels;
    }
    if (Collision::checkBoundingBox(&cursor, &quitButton)) {
        return Quit;
    }
    return -1;
}

void MainMenu::choose(int button) {
    switch (button) {
    case Start:
        mainGame->startGame();
        break;
    case HowToPlayButton:
        howToPlay->focus.focus = 0;
        currentLevel = howToPlay;
        break;
    case Options:
        optionsMenu->enter();
        currentLevel = optionsMenu;
        break;
    case TimeAttack:
        chosen = PlayChoice{PlayChoice::What::TimeAttack};
        break;
    case Levels:
        levelSelect->enter();
        currentLevel = levelSelect;
        break;
    case Quit:
        // The game closes the window as its close button does: the frame loop ends, and the game closes as it
        // always does.
        chosen = PlayChoice{PlayChoice::What::Quit};
        break;
    default:
        break;
    }
}

void MainMenu::render() {
    window->draw(background);
    window->draw(startButton);
    window->draw(howToPlayButton);
    window->draw(optionsButton);
    window->draw(timeAttackButton);
    window->draw(levelsButton);
    window->draw(quitButton);
    focus.draw(*window);
}
