#include "screens/HowToPlay.h"

#include "core/GameMemory.h"
#include "core/Globals.h"
#include "core/Input.h"
#include "core/Presses.h"
#include "screens/Lives.h"
#include "screens/MainGame.h"
#include "screens/MainMenu.h"
#include "screens/MenuButton.h"
#include "screens/MenuText.h"
#include "settings/KeyNames.h"

#include <SFML/Graphics/RectangleShape.hpp>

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
// The way to each page, in the corner the picture leaves free beside its last lines.
constexpr const char* kToHelp = "RIGHT: REWIND, ASSISTS";
constexpr const char* kToControls = "LEFT: THE CONTROLS";
constexpr float kTurnX = 610.f;
constexpr float kTurnY = 686.f;
// The help page covers the picture's lines with the menus' panel, under the title and over the start button.
constexpr float kPanelLeft = 24.f;
constexpr float kPanelTop = 100.f;
constexpr float kPanelWidth = 986.f;
constexpr float kPanelHeight = 620.f;
constexpr float kHelpX = 60.f;
constexpr float kHelpY = 112.f;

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

const std::vector<std::string>& HowToPlay::helpLines() {
    // Made once for the whole run, so outside the memory of the game that first asks: that game's memory goes with
    // it, and the lines stay until the program ends.
    static const std::vector<std::string> lines = [] {
        GameMemory::Outside outside;
        return std::vector<std::string>{
            "REWIND",
            "HOLD REWIND AND THE GAME GOES BACK, STEP BY",
            "STEP, UP TO 30 SECONDS. LET GO TO PLAY ON.",
            "THE OPTIONS TURN IT ON AND OFF.",
            "",
            "CONTINUE LATER",
            "PAUSE, THEN SAVE AND QUIT. CONTINUE ON THE",
            "TITLE PUTS YOU BACK AT THAT VERY MOMENT.",
            "",
            "ASSISTS, IN THE OPTIONS, ALSO WHILE PAUSED",
            "INVINCIBLE: ENEMIES AND PITS COST NO LIFE.",
            "LIVES NEVER RUN OUT.",
            "JUMP FORGIVENESS: A JUMP PRESSED JUST AFTER",
            "A LEDGE OR JUST BEFORE LANDING STILL JUMPS.",
            "GAME SPEED.",
            "AND AFTER THREE LOSSES IN A LEVEL, THE PAUSE",
            "MENU OFFERS TO SKIP THIS LEVEL.",
        };
    }();
    return lines;
}

void HowToPlay::handleInput(float) {
    switch (focus.read(*presses)) {
    case FocusList::Command::Choose:
        start();
        break;
    case FocusList::Command::Back:
        leave(mainMenu);
        break;
    case FocusList::Command::Less:
        page = Controls;
        break;
    case FocusList::Command::More:
        page = Help;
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
    leave(Lives::readyFor(mainGame->player));
}

void HowToPlay::leave(Level* next) {
    page = Controls;
    currentLevel = next;
}

void HowToPlay::render() {
    window->draw(background);
    if (page == Help) {
        renderHelp();
        return;
    }
    float y = kFirstRowY;
    for (int action = 0; action < Bindings::kActionCount; ++action) {
        MenuText::draw(*window, font, kActionLabels[action], kLabelX, y, MenuText::kWhite);
        MenuText::draw(*window, font, shownFor(action), kBoundX, y, MenuText::kGold);
        y += kRowHeight;
    }
    MenuText::draw(*window, font, kPauseNote, kLabelX, y, MenuText::kStone);
    MenuText::draw(*window, font, kToHelp, kTurnX, kTurnY, MenuText::kStone);
    window->draw(startButton);
    focus.draw(*window);
}

void HowToPlay::renderHelp() {
    sf::RectangleShape panel({kPanelWidth, kPanelHeight});
    panel.setPosition(kPanelLeft, kPanelTop);
    panel.setFillColor(MenuText::kPanel);
    window->draw(panel);
    const std::vector<std::string>& lines = helpLines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Each part's first line, at the top or after a blank one, is its heading.
        const bool heading = i == 0 || lines[i - 1].empty();
        MenuText::draw(*window, font, lines[i], kHelpX, kHelpY + static_cast<float>(i) * kRowHeight,
                       heading ? MenuText::kGold : MenuText::kWhite);
    }
    MenuText::draw(*window, font, kToControls, kTurnX, kTurnY, MenuText::kStone);
    window->draw(startButton);
    focus.draw(*window);
}
