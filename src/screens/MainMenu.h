#pragma once

#include "play/PlayChoice.h"
#include "screens/FocusList.h"
#include "screens/Level.h"
#include "screens/MenuButton.h"

// The title screen: six picture buttons, chosen with the mouse's held button, or with the keys or a gamepad by
// moving the focus and choosing. The level select and quit share the last row of the panel: Up and Down walk all six
// in order, and Left and Right step between those two. While a saved game waits, "continue" stands on a tab above the
// panel's right end, a step to the right of "start game".
class MainMenu final : public Level {
public:
    // The buttons in the focus list, from the top.
    enum Button { Start, HowToPlayButton, Options, TimeAttack, Levels, Quit };

    MainMenu(sf::RenderWindow* window, Input* input);
    void handleInput(float dt) override;
    void update(float dt) override;
    void render() override;

    sf::Texture startTexture;
    MySprite startButton;
    sf::Texture howToPlayTexture;
    MySprite howToPlayButton;
    sf::Texture optionsTexture;
    MySprite optionsButton;
    sf::Texture timeAttackTexture;
    MySprite timeAttackButton;
    sf::Texture levelsTexture;
    MySprite levelsButton;
    sf::Texture quitTexture;
    MySprite quitButton;      // closes the window: the game ends as by the window's close button
    MySprite continueButton;  // drawn from the font, not a picture: where the mouse finds "continue"
    FocusList focus;
    // A saved game waits for "continue": the title shows it. Its place is no row of the focus list: the rows, and
    // what a recording's presses do to them, are the same whether it is shown or not.
    bool continueOffered = false;
    bool continueFocused = false;  // the focus is on "continue", not on "start game" below it
    // The tab's box, in picture pixels: what the focus frame surrounds and the mouse chooses.
    static constexpr MenuButton::Placement kMenuContinue{578.f, 432.f, 206.f, 26.f};
    // The time attack or quit chosen in this step, for the session's step to give; the game acts on it after the
    // step. Nothing else is read from the title until it is taken.
    PlayChoice chosen;

private:
    void choose(int button);
    // The button the mouse's held button would choose now, by the cursor box; -1 for none.
    int buttonUnderCursor() const;
    // The focus to "continue" and back, by Right and Left on "start game", and by the pointer.
    void readContinueFocus(FocusList::Command command);
    void drawContinue();
};
