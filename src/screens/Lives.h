#pragma once

#include "screens/TimedScreen.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include <string>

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

    // The level the next life is played on, as the screen names it ("WORLD 1-2"). The picture itself names the
    // shipped level; any other name is written over it.
    static constexpr const char* kNameInPicture = "1-1";
    void showLevel(const std::string& name);
    const std::string& levelShown() const { return levelName; }

protected:
    Level* next() override;

private:
    std::string levelName = kNameInPicture;
    sf::RectangleShape nameCover;  // the picture's own name, hidden under the sky's black
    sf::Text nameText;
};
