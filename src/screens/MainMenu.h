#pragma once

#include "play/PlayChoice.h"
#include "screens/FocusList.h"
#include "screens/Level.h"

// The title screen: six picture buttons, chosen with the mouse's held button, or with the keys or a gamepad by
// moving the focus and choosing. The level select and quit share the last row of the panel: Up and Down walk all six
// in order, and Left and Right step between those two.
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
    MySprite quitButton;  // closes the window: the game ends as by the window's close button
    FocusList focus;
    // The time attack or quit chosen in this step, for the session's step to give; the game acts on it after the
    // step. Nothing else is read from the title until it is taken.
    PlayChoice chosen;

private:
    void choose(int button);
    // The button the mouse's held button would choose now, by the cursor box; -1 for none.
    int buttonUnderCursor() const;
};
