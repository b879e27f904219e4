#include "screens/PauseMenu.h"

#include "core/Input.h"
#include "core/Presses.h"
#include "screens/MenuText.h"

#include <SFML/Graphics/RectangleShape.hpp>

#include <algorithm>
#include <string>

namespace {

// Under "GAME PAUSED" (whose top-left corner is at (512, 384) on the screen), from its left edge; picture pixels.
constexpr float kItemX = 512.f;
constexpr float kFirstItemY = 440.f;
constexpr float kItemPitch = 46.f;
// The place the focus frame surrounds: the letters, which stand from 9 to 30 pixels below a text's position, with
// a little air; the frame around it stays clear of the places above and below.
constexpr float kPlacePadX = 8.f;
constexpr float kPlaceTop = 4.f;
constexpr float kPlaceHeight = 30.f;
constexpr float kLetterWidth = 18.f;  // every letter of the font advances this far at the menus' size
// The panel, as the title's behind its buttons: an ink border around the panel's colour, with room for the frame.
constexpr float kPanelPad = 22.f;
constexpr float kPanelBorder = 4.f;

float longestLabel() {
    std::size_t longest = 0;
    for (const char* label : PauseMenu::kLabels) {
        longest = std::max(longest, std::char_traits<char>::length(label));
    }
    return static_cast<float>(longest) * kLetterWidth;
}

}  // namespace

PauseMenu::PauseMenu() {
    build();
}

void PauseMenu::build() {
    focus.places.clear();
    const int rows = skipShown ? kItemCount : kItemCount - 1;
    for (int row = 0; row < rows; ++row) {
        const Item item = itemAt(row);
        const float width = static_cast<float>(std::char_traits<char>::length(kLabels[item])) * kLetterWidth;
        const float y = kFirstItemY + static_cast<float>(row) * kItemPitch;
        focus.add({kItemX - kPlacePadX, y + kPlaceTop, width + 2.f * kPlacePadX, kPlaceHeight}, row);
    }
}

PauseMenu::Item PauseMenu::itemAt(int place) const {
    if (!skipShown || place < SaveAndQuit) {
        return static_cast<Item>(place);
    }
    // Shown, "skip this level" takes the place of "save and quit", and the rows after it move down one.
    return place == SaveAndQuit ? Skip : static_cast<Item>(place - 1);
}

int PauseMenu::placeOf(Item item) const {
    if (item == Skip) {
        return skipShown ? static_cast<int>(SaveAndQuit) : -1;
    }
    return skipShown && item >= SaveAndQuit ? item + 1 : item;
}

void PauseMenu::open(const Input& input, bool withSave, bool offerSkip) {
    offersSave = withSave;
    skipShown = offerSkip;
    build();
    focus.focus = Resume;
    focus.holdMouse(input);
}

PauseMenu::Choice PauseMenu::read(Presses& presses, sf::Vector2u windowSize) {
    // As on the options screen, a click chooses once: the button held on would choose again at every step.
    const int clicked = focus.clicked(presses.input(), windowSize);
    int chosen = -1;
    switch (focus.read(presses)) {
    case FocusList::Command::Choose:
        chosen = focus.focus;
        break;
    case FocusList::Command::Back:
        return Choice::Back;
    default:
        break;
    }
    if (chosen == -1) {
        chosen = clicked;
    }
    if (chosen == -1) {
        return Choice::None;
    }
    switch (itemAt(chosen)) {
    case Resume:
        return Choice::Resume;
    case Restart:
        return Choice::Restart;
    case Options:
        return Choice::Options;
    case Assists:
        return Choice::Assists;
    case Skip:
        return Choice::Skip;
    case Quit:
        return Choice::Quit;
    case SaveAndQuit:
        return offersSave ? Choice::SaveAndQuit : Choice::None;
    default:
        return Choice::None;
    }
}

void PauseMenu::draw(sf::RenderTarget& target, const sf::Font& font) const {
    const float top = kFirstItemY + kPlaceTop - kPanelPad;
    const int rows = static_cast<int>(focus.places.size());
    const float height = static_cast<float>(rows - 1) * kItemPitch + kPlaceHeight + 2.f * kPanelPad;
    sf::RectangleShape panel({longestLabel() + 2.f * kPanelPad, height});
    panel.setPosition(kItemX - kPanelPad, top);
    panel.setFillColor(MenuText::kPanel);
    panel.setOutlineColor(MenuText::kInk);
    panel.setOutlineThickness(kPanelBorder);
    target.draw(panel);
    for (int row = 0; row < rows; ++row) {
        const Item item = itemAt(row);
        MenuText::draw(target, font, kLabels[item], kItemX, kFirstItemY + static_cast<float>(row) * kItemPitch,
                       row == focus.focus                   ? MenuText::kGold
                       : item == SaveAndQuit && !offersSave ? MenuText::kStone
                                                            : MenuText::kWhite);
    }
    focus.draw(target);
}
