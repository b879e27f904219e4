#pragma once

#include "screens/TimedScreen.h"

// Shown before every life, with the number of lives left; then the main game.
class Lives final : public TimedScreen {
public:
    static constexpr float kWaitSeconds = 3.f;

    Lives(sf::RenderWindow* window, Input* input);
    void render() override;

    sf::Text countText;  // filled in by TextFormat::setLivesText before every switch here

protected:
    Level* next() override;
};
