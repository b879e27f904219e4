#include "screens/HowToPlay.h"

#include "core/Globals.h"
#include "core/Input.h"
#include "core/Presses.h"
#include "screens/Lives.h"
#include "screens/MainGame.h"
#include "screens/MainMenu.h"
#include "screens/MenuButton.h"
#include "screens/MenuText.h"
#include "settings/KeyNames.h"

namespace {

// The controls' table over the top of the picture, beside the little Pemble: an action's name, then what does it.
constexpr float kLabelX = 144.f;
constexpr float kBoundX = 342.f;  // after the longest name and two letters of air
constexpr float kFirstRowY = 112.f;
constexpr float kRowHeight = 28.f;  // seven actions and the note above the picture's first line
const char* const kActionLabels[Bindings::kActionCount] = {"RUN LEFT", "RUN RIGHT", "JUMP",  "CROUCH",
                                                           "PAUSE",    "RESTART",   "REWIND"};
// Under the table: what the pause key opens, and the one key no binding moves.
constexpr const char* kPauseNote = "PAUSE OPENS A MENU.   F11: FULLSCREEN";

}  // namespace

HowToPlay::HowToPlay(sf::RenderWindow* window, Input* input) : Level(window, input) {
    loadBackground("Assets/Sprites/Levels/How To Play/background.png");
    MenuButton::setUp(startButton, startTexture, MenuButton::kStartFile, MenuButton::kHowToPlayStart);
    // The cursor keeps its zero size here: only the pointer's own position counts.
    focus.add(MenuButton::box(MenuButton::kHowToPlayStart), 0);
}

std::string HowToPlay::boundText(const Bindings::Binding& binding) {
    std::string text;
    const auto append = [&text](const std::string& name) {
        text += (text.empty() ? "" : ", ") + MenuText::upper(name);
    };
    for (const int key : binding.keys) {
        if (key != KeyNames::kNone) {
            append(KeyNames::keyName(key));
        }
    }
    if (binding.button != KeyNames::kNone) {
        append(KeyNames::buttonName(binding.button));
    }
    return text.empty() ? "NONE" : text;
}

std::string HowToPlay::shownFor(int action) const {
    return boundText(bindings != nullptr ? bindings->actions[action] : Bindings::defaults().actions[action]);
}

void HowToPlay::handleInput(float) {
    switch (focus.read(*presses)) {
    case FocusList::Command::Choose:
        start();
        break;
    case FocusList::Command::Back:
        currentLevel = mainMenu;
        break;
    default:
        break;
    }
}

void HowToPlay::update(float) {
    MenuButton::followMouse(cursor, *input, window->getSize());
    if (input->mouseLeft && Collision::checkBoundingBox(&cursor, &startButton)) {
        start();
    }
}

void HowToPlay::start() {
    currentLevel = Lives::readyFor(mainGame->player);
}

void HowToPlay::render() {
    window->draw(background);
    float y = kFirstRowY;
    for (int action = 0; action < Bindings::kActionCount; ++action) {
        MenuText::draw(*window, font, kActionLabels[action], kLabelX, y, MenuText::kWhite);
        MenuText::draw(*window, font, shownFor(action), kBoundX, y, MenuText::kGold);
        y += kRowHeight;
    }
    MenuText::draw(*window, font, kPauseNote, kLabelX, y, MenuText::kStone);
    window->draw(startButton);
    focus.draw(*window);
}
