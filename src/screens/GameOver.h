#pragma once

#include "screens/TimedScreen.h"

// The end of a game with no lives left; then the main menu.
class GameOver final : public TimedScreen {
public:
    static constexpr float kWaitSeconds = 6.f;

    GameOver(sf::RenderWindow* window, Input* input);

protected:
    Level* next() override;
};
