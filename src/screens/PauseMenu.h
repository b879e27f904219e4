#pragma once

#include "screens/FocusList.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/Vector2.hpp>

class Presses;
struct Input;

// The menu on a panel under "GAME PAUSED": resume, restart the level, the options, the assists, skip this level
// (only when the game offers it), save and quit, quit to the title (still one Up from "resume", around the menu, and
// save and quit two). Chosen like
// the other menus: the keys or a gamepad move the focus and choose, the mouse's pointer takes the focus and a click
// chooses. The main game acts on what it gives.
class PauseMenu {
public:
    // The choices. Each one shown is a row of the focus list, from the top in this order, but for "skip this
    // level", which stands above "save and quit" when it is shown: without it, an item's row is its number.
    enum Item { Resume, Restart, Options, Assists, SaveAndQuit, Quit, Skip, kItemCount };
    enum class Choice { None, Resume, Restart, Options, Assists, Skip, SaveAndQuit, Quit, Back };

    PauseMenu();
    // A new pause: the focus on "resume", "skip this level" shown when `offerSkip`, and a mouse button held as the
    // pause began must be let go before it clicks here. Without `offersSave` "save and quit" is drawn in stone and
    // choosing it does nothing: it keeps its row, so that the menu is the same list whether the game can be kept or
    // not, and a recording's presses walk it the same way in any game.
    void open(const Input& input, bool offersSave = false, bool offerSkip = false);
    // The item of a place of the focus list, and the place of an item (-1 when it is not shown).
    Item itemAt(int place) const;
    int placeOf(Item item) const;
    // Takes this step's menu presses and the mouse, in a window of `windowSize`, and says what was chosen.
    Choice read(Presses& presses, sf::Vector2u windowSize);
    // The panel and its choices, in the unscrolled picture's pixels.
    void draw(sf::RenderTarget& target, const sf::Font& font) const;

    static constexpr const char* kLabels[kItemCount] = {
        "RESUME", "RESTART THE LEVEL", "OPTIONS", "ASSISTS", "SAVE AND QUIT", "QUIT TO THE TITLE", "SKIP THIS LEVEL"};

    FocusList focus;
    bool offersSave = false;  // this pause can keep the game for later
    bool skipShown = false;

private:
    void build();
};
