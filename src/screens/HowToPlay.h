#pragma once

#include "screens/FocusList.h"
#include "screens/Level.h"
#include "settings/Bindings.h"

#include <string>
#include <vector>

// The instructions picture with one start button; Escape or a gamepad's east button goes back to the title. Over
// the picture the game writes the keys and buttons the player has bound to each action, as the settings hold them
// now, so a rebinding on the options screen shows here at once. Right turns to a second page, the help a player
// may choose (the rewind, continuing later, the assists), and Left back to the controls.
class HowToPlay final : public Level {
public:
    HowToPlay(sf::RenderWindow* window, Input* input);
    void handleInput(float dt) override;
    void update(float dt) override;
    void render() override;

    // What does an action, as the screen writes it: its keys, then its gamepad button ("UP, SPACE, BUTTON 0"), or
    // "NONE" when nothing is bound.
    static std::string boundText(const Bindings::Binding& binding);
    // What the screen writes for `action` now.
    std::string shownFor(int action) const;
    // The second page's lines, top to bottom, in letters the font draws.
    static const std::vector<std::string>& helpLines();

    enum Page { Controls, Help };

    sf::Texture startTexture;
    MySprite startButton;
    FocusList focus;                     // the start button alone
    const Bindings* bindings = nullptr;  // the game's, set by the game; without them the defaults are shown
    Page page = Controls;                // the controls each time the screen is left and entered again

private:
    void start();
    void leave(Level* next);
    void renderHelp();
};
