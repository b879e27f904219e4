#pragma once

#include "screens/Level.h"

// The title screen: two picture buttons chosen with the mouse.
class MainMenu final : public Level {
public:
    MainMenu(sf::RenderWindow* window, Input* input);
    void handleInput(float dt) override;
    void update(float dt) override;
    void render() override;

    sf::Texture startTexture;
    MySprite startButton;
    sf::Texture howToPlayTexture;
    MySprite howToPlayButton;
};
