#pragma once

#include "screens/Level.h"

// A full-window picture shown for a fixed time, after which the screen hands control on by itself. The wait is
// counted on the shared timer, which every switch out of a timed wait leaves at 0.
class TimedScreen : public Level {
public:
    TimedScreen(sf::RenderWindow* window, Input* input, const char* backgroundFile, float waitSeconds);
    void handleInput(float dt) override;
    void update(float dt) override;
    void render() override;

protected:
    // The screen that follows once the wait is over; may prepare it first.
    virtual Level* next() = 0;

private:
    float waitSeconds;
};
