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
    for (int item = 0; item < kItemCount; ++item) {
        const float width = static_cast<float>(std::char_traits<char>::length(kLabels[item])) * kLetterWidth;
        const float y = kFirstItemY + static_cast<float>(item) * kItemPitch;
        focus.add({kItemX - kPlacePadX, y + kPlaceTop, width + 2.f * kPlacePadX, kPlaceHeight}, item);
    }
}

void PauseMenu::open(const Input& input, bool withSave) {
    offersSave = withSave;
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
    switch (chosen) {
    case Resume:
        return Choice::Resume;
    case Restart:
        return Choice::Restart;
    case Options:
        return Choice::Options;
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
    const float height = static_cast<float>(kItemCount - 1) * kItemPitch + kPlaceHeight + 2.f * kPanelPad;
    sf::RectangleShape panel({longestLabel() + 2.f * kPanelPad, height});
    panel.setPosition(kItemX - kPanelPad, top);
    panel.setFillColor(MenuText::kPanel);
    panel.setOutlineColor(MenuText::kInk);
    panel.setOutlineThickness(kPanelBorder);
    target.draw(panel);
    for (int item = 0; item < kItemCount; ++item) {
        MenuText::draw(target, font, kLabels[item], kItemX, kFirstItemY + static_cast<float>(item) * kItemPitch,
                       item == focus.focus                  ? MenuText::kGold
                       : item == SaveAndQuit && !offersSave ? MenuText::kStone
                                                            : MenuText::kWhite);
    }
    focus.draw(target);
}
