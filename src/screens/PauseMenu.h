#pragma once

#include "screens/FocusList.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/Vector2.hpp>

class Presses;
struct Input;

// The menu on a panel under "GAME PAUSED": resume, restart the level, the options, quit to the title. Chosen like
// the other menus: the keys or a gamepad move the focus and choose, the mouse's pointer takes the focus and a click
// chooses. The main game acts on what it gives.
class PauseMenu {
public:
    // The choices, from the top; each is a row of the focus list.
    enum Item { Resume, Restart, Options, Quit, kItemCount };
    enum class Choice { None, Resume, Restart, Options, Quit, Back };

    PauseMenu();
    // A new pause: the focus on "resume", and a mouse button held as the pause began must be let go before it
    // clicks here.
    void open(const Input& input);
    // Takes this step's menu presses and the mouse, in a window of `windowSize`, and says what was chosen.
    Choice read(Presses& presses, sf::Vector2u windowSize);
    // The panel and its choices, in the unscrolled picture's pixels.
    void draw(sf::RenderTarget& target, const sf::Font& font) const;

    static constexpr const char* kLabels[kItemCount] = {"RESUME", "RESTART THE LEVEL", "OPTIONS", "QUIT TO THE TITLE"};

    FocusList focus;
};
