#pragma once

#include "screens/TimedScreen.h"

// The victory picture after the level's count-down; then the main menu.
class YouWin final : public TimedScreen {
public:
    static constexpr float kWaitSeconds = 17.f;

    YouWin(sf::RenderWindow* window, Input* input);

protected:
    Level* next() override;
};
