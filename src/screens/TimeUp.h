#pragma once

#include "screens/TimedScreen.h"

// Shown when the clock ran out; then the lives screen, with the lives count set.
class TimeUp final : public TimedScreen {
public:
    static constexpr float kWaitSeconds = 3.f;

    TimeUp(sf::RenderWindow* window, Input* input);

protected:
    Level* next() override;
};
