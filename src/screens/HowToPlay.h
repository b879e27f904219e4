#pragma once

#include "screens/Level.h"

// The instructions picture with one start button.
class HowToPlay final : public Level {
public:
    HowToPlay(sf::RenderWindow* window, Input* input);
    void handleInput(float dt) override;
    void update(float dt) override;
    void render() override;

    sf::Texture startTexture;
    MySprite startButton;
};
