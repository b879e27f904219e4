/*
 * Holds the help table and draws it as a panel of two columns under a title. The panel's height
 * follows from the number of table rows, so a new row needs no other change while it still fits.
 * Positions are in view units, so the target's view must be the size ViewGeometry gives.
 */
#include "editor/EditorHelp.h"

#include "core/ViewGeometry.h"
#include "screens/MenuText.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

namespace {

constexpr unsigned kCharacterSize = 17;
constexpr float kLineHeight = 23.f;
constexpr float kPanelMargin = 40.f;  // from the picture's edges
constexpr float kTextMargin = 18.f;   // from the panel's edges
constexpr float kDoesColumn = 300.f;  // from the panel's left edge
constexpr unsigned char kPanelAlpha = 235;

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference.
const std::vector<EditorHelp::Line>& EditorHelp::lines() {
    static const std::vector<Line> table = {
        {"Left click, drag", "place the chosen kind: blocks on cells, the rest at the pixel"},
        {"Right click, drag", "erase what is under the cursor"},
        {"Shift and left drag", "fill a rectangle of cells"},
        {"Shift and right drag", "erase a rectangle"},
        {"Middle click", "pick the kind under the cursor"},
        {"Middle drag, Space and drag", "scroll the level"},
        {"Wheel", "scroll sideways; over the palette, pick"},
        {"Ctrl and wheel, plus, minus", "zoom: 1:1, 1:2, the whole width"},
        {"Arrows", "scroll"},
        {"1 to 9, 0, the brackets", "pick from the palette"},
        {"Ctrl and drag, M", "select columns: M marks, M again ends"},
        {"Ctrl C, Ctrl V", "copy the columns, paste at the cursor"},
        {"Ctrl Z, Ctrl Y", "undo, redo"},
        {"Ctrl S", "save the source and build its image"},
        {"T, Shift T", "test play from the start, from the cursor"},
        {"F5", "prove the level finishable: the path, or where it ends"},
        {"F1", "this help"},
        {"F11", "window or fullscreen"},
        {"Escape", "leave (asks when there are unsaved changes); ends a test play"},
    };
    return table;
}

void EditorHelp::draw(sf::RenderTarget& target, const sf::Font& font) const {
    if (!shown) {
        return;
    }
    // The extra row is the title: 19 lines give 36 + 23 * 20 = 496. From a top of 40 the panel
    // ends at 536 of 768; nothing here scrolls or clips, so about eight more rows fit above an
    // equal bottom margin.
    const float height = 2.f * kTextMargin + kLineHeight * static_cast<float>(lines().size() + 1);
    sf::RectangleShape panel({ViewGeometry::kViewWidth - 2.f * kPanelMargin, height});
    panel.setPosition(kPanelMargin, kPanelMargin);
    // A copy, so the alpha change does not touch the menus' shared colour.
    sf::Color fill = MenuText::kPanel;
    fill.a = kPanelAlpha;
    panel.setFillColor(fill);
    panel.setOutlineColor(MenuText::kInk);
    panel.setOutlineThickness(2.f);
    target.draw(panel);

    sf::Text text("", font, kCharacterSize);
    float y = kPanelMargin + kTextMargin;
    text.setString(MenuText::upper("Keys and mouse - F1 closes"));
    text.setFillColor(MenuText::kGold);
    text.setPosition(kPanelMargin + kTextMargin, y);
    target.draw(text);
    for (const Line& line : lines()) {
        // Moved down before drawing, so the first row lands at 81, one line below the title at 58.
        y += kLineHeight;
        text.setString(MenuText::upper(line.press));
        text.setFillColor(MenuText::kWhite);
        text.setPosition(kPanelMargin + kTextMargin, y);
        target.draw(text);
        text.setString(MenuText::upper(line.does));
        text.setFillColor(MenuText::kStone);
        // The left column starts at 58 and this one at 340, so a `press` text wider than 282 would
        // run into it.
        text.setPosition(kPanelMargin + kDoesColumn, y);
        target.draw(text);
    }
}
