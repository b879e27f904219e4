#pragma once

#include "screens/FocusList.h"
#include "screens/Level.h"

// The instructions picture with one start button; Escape or a gamepad's east button goes back to the title.
class HowToPlay final : public Level {
public:
    HowToPlay(sf::RenderWindow* window, Input* input);
    void handleInput(float dt) override;
    void update(float dt) override;
    void render() override;

    sf::Texture startTexture;
    MySprite startButton;
    FocusList focus;  // the start button alone

private:
    void start();
};
