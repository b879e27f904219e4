#include "screens/MainMenu.h"

#include "core/Globals.h"
#include "core/Input.h"
#include "core/Presses.h"
#include "screens/HowToPlay.h"
#include "screens/LevelSelect.h"
#include "screens/Lives.h"
#include "screens/MainGame.h"
#include "screens/MenuButton.h"
#include "screens/MenuText.h"
#include "screens/OptionsMenu.h"

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

namespace {
// The invisible box under the pointer: a button counts as touched up to this far above or left of the pointer.
constexpr float kCursorSize = 48.f;
// "continue", lettered as the picture buttons are: the font at their size (letters 23 pixels high, 19 apart), white
// over an ink shadow, after a gold diamond; on a tab of the panel's colour and border that joins the panel's top.
constexpr unsigned kContinueLetters = 32;
constexpr float kShadow = 3.f;
constexpr float kLettersX = 625.f;
constexpr float kLettersY = 422.f;  // the font's letters stand 10 pixels below its position at this size
constexpr float kDiamondRadius = 7.f;
constexpr float kDiamondX = 591.f;
constexpr float kDiamondY = 444.f;
constexpr float kTabLeft = 558.f;
constexpr float kTabTop = 414.f;
constexpr float kTabRight = 800.f;
constexpr float kTabBottom = 474.f;  // into the panel's border, which it joins
constexpr float kTabBorder = 4.f;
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
    continueButton.setPosition(kMenuContinue.x, kMenuContinue.y);
    continueButton.setSize({kMenuContinue.width, kMenuContinue.height});
    continueButton.collisionBox = {0.f, 0.f, kMenuContinue.width, kMenuContinue.height};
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
    const int focusBefore = focus.focus;
    const FocusList::Command command = focus.read(*presses);
    if (focus.focus != focusBefore) {
        continueFocused = false;
    }
    readContinueFocus(command);
    switch (command) {
    case FocusList::Command::Choose:
        if (continueFocused) {
            chosen = PlayChoice{PlayChoice::What::Continue};
            break;
        }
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

void MainMenu::readContinueFocus(FocusList::Command command) {
    if (!continueOffered) {
        continueFocused = false;
        return;
    }
    if (command == FocusList::Command::More && focus.focus == Start) {
        continueFocused = true;
    } else if (command == FocusList::Command::Less) {
        continueFocused = false;
    }
}

void MainMenu::update(float) {
    if (chosen.what != PlayChoice::What::Nothing) {
        return;  // chosen in this step's input: the title is left after the step
    }
    MenuButton::followMouse(cursor, *input, window->getSize());
    if (continueOffered && Collision::checkBoundingBox(&cursor, &continueButton)) {
        continueFocused = true;
        if (input->mouseLeft) {
            chosen = PlayChoice{PlayChoice::What::Continue};
        }
        return;
    }
    const int touched = buttonUnderCursor();
    if (touched != -1) {
        continueFocused = false;
    }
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
    if (continueOffered) {
        drawContinue();
    }
    if (!continueFocused) {
        focus.draw(*window);
    }
}

void MainMenu::drawContinue() {
    sf::RectangleShape tab({kTabRight - kTabLeft, kTabBottom - kTabTop});
    tab.setPosition(kTabLeft, kTabTop);
    tab.setFillColor(MenuText::kPanel);
    tab.setOutlineColor(MenuText::kInk);
    tab.setOutlineThickness(kTabBorder);
    window->draw(tab);
    sf::CircleShape diamond(kDiamondRadius, 4);
    diamond.setOrigin(kDiamondRadius, kDiamondRadius);
    diamond.setPosition(kDiamondX, kDiamondY);
    diamond.setFillColor(MenuText::kGold);
    window->draw(diamond);
    sf::Text letters("CONTINUE", font, kContinueLetters);
    letters.setFillColor(MenuText::kInk);
    letters.setPosition(kLettersX + kShadow, kLettersY + kShadow);
    window->draw(letters);
    letters.setFillColor(MenuText::kWhite);
    letters.setPosition(kLettersX, kLettersY);
    window->draw(letters);
    if (continueFocused) {
        FocusList frame;
        frame.add(MenuButton::box(kMenuContinue), 0);
        frame.draw(*window);
    }
}
