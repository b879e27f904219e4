#pragma once

#include "screens/TimedScreen.h"

class Pemble;

// Shown before every life, with the number of lives left; then the main game.
class Lives final : public TimedScreen {
public:
    static constexpr float kWaitSeconds = 3.f;

    Lives(sf::RenderWindow* window, Input* input);
    void render() override;

    // Sets the count from the hero's lives and hands back the lives screen for the caller to switch to: every way
    // into the lives screen passes here.
    static Level* readyFor(const Pemble& hero);

    sf::Text countText;  // filled in by readyFor

protected:
    Level* next() override;
};
