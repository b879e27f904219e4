/*
 * Lays the marker kinds out as a row of equal boxes, tracks which one is chosen and draws them.
 * The constructor takes the kinds from the catalogue and makes one picture for each, so an index
 * means the same kind in `kinds`, `pictures` and box(). Clicks go through indexAt() to an index,
 * and the choosing methods keep chosen_ within the list.
 */
#include "editor/EditorPalette.h"

#include "editor/EditorScene.h"
#include "levelsource/MarkerCatalog.h"
#include "screens/MenuText.h"

#include <SFML/Graphics/RectangleShape.hpp>

#include <algorithm>

namespace {

constexpr float kMargin = 4.f;  // between a box's edge and its picture
constexpr float kFrame = 2.f;   // the frame round the chosen kind

}  // namespace

EditorPalette::EditorPalette(sf::FloatRect strip) : strip(strip) {
    // All kinds are gathered before any picture is placed, because box() divides the strip by
    // their final number.
    for (const MarkerCatalog::Entry& entry : MarkerCatalog::entries()) {
        kinds.push_back(entry.kind);
    }
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        std::vector<std::unique_ptr<MySprite>> sprites = EditorScene::spritesOf({kinds[i], 0, 0, 0});
        // A kind without sprites gets an empty one, so the pictures stay in step with the kinds.
        std::unique_ptr<MySprite> picture = sprites.empty() ? std::make_unique<MySprite>() : std::move(sprites[0]);
        // Scaled down, never up, into its box with its shape kept, and centred there.
        const sf::FloatRect room = box(i);
        const sf::Vector2f size = picture->getSize();
        // The floor of 1 avoids dividing by zero for an empty picture. In a box 48 by 48 there is
        // room for 40, so a picture 80 by 40 gets min(1, 0.5, 1) = 0.5 and is drawn 40 by 20.
        const float fit = std::min({1.f, (room.width - 2.f * kMargin) / std::max(size.x, 1.f),
                                    (room.height - 2.f * kMargin) / std::max(size.y, 1.f)});
        picture->setScale(fit, fit);
        picture->setPosition(room.left + (room.width - size.x * fit) / 2.f,
                             room.top + (room.height - size.y * fit) / 2.f);
        pictures.push_back(std::move(picture));
    }
}

MarkerKind EditorPalette::chosen() const {
    return kinds[chosen_];
}

void EditorPalette::choose(std::size_t index) {
    if (index < kinds.size()) {
        chosen_ = index;
    }
}

void EditorPalette::choose(MarkerKind kind) {
    const auto found = std::find(kinds.begin(), kinds.end(), kind);
    if (found != kinds.end()) {
        chosen_ = static_cast<std::size_t>(found - kinds.begin());
    }
}

void EditorPalette::step(int by) {
    const int count = static_cast<int>(kinds.size());
    // The remainder of a negative number is negative, hence the added count. With 10 kinds, one
    // step back from 0 gives (-1 + 10) % 10 = 9. The list must not be empty.
    chosen_ = static_cast<std::size_t>(((static_cast<int>(chosen_) + by) % count + count) % count);
}

std::optional<std::size_t> EditorPalette::indexAt(sf::Vector2f point) const {
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // A rectangle's right and bottom edges are outside it, so a point on the border of two
        // boxes belongs to the right-hand one.
        if (box(i).contains(point)) {
            return i;
        }
    }
    return std::nullopt;
}

sf::FloatRect EditorPalette::box(std::size_t index) const {
    // A strip 1000 wide with 10 kinds puts box 3 at 300 from its left. The minimum of 1 guards the
    // division when there are no kinds.
    const float width = strip.width / static_cast<float>(std::max<std::size_t>(kinds.size(), 1));
    return {strip.left + width * static_cast<float>(index), strip.top, width, strip.height};
}

void EditorPalette::draw(sf::RenderTarget& target) const {
    sf::RectangleShape back({strip.width, strip.height});
    back.setPosition(strip.left, strip.top);
    back.setFillColor(MenuText::kPanel);
    target.draw(back);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        target.draw(*pictures[i]);
        // The hidden block shows nothing in the game: its box gets an outline to be found by.
        if (kinds[i] == MarkerKind::HiddenOneUp) {
            const sf::FloatRect room = box(i);
            sf::RectangleShape outline({room.width - 4.f * kMargin, room.height - 4.f * kMargin});
            outline.setPosition(room.left + 2.f * kMargin, room.top + 2.f * kMargin);
            outline.setFillColor(sf::Color::Transparent);
            outline.setOutlineColor(MenuText::kStone);
            outline.setOutlineThickness(1.f);
            target.draw(outline);
        }
    }
    const sf::FloatRect room = box(chosen_);
    // The outline grows outwards from the shape, so the inset by its own thickness makes it end at
    // the box's edge. Drawn last, it lies over the pictures.
    sf::RectangleShape frame({room.width - 2.f * kFrame, room.height - 2.f * kFrame});
    frame.setPosition(room.left + kFrame, room.top + kFrame);
    frame.setFillColor(sf::Color::Transparent);
    frame.setOutlineColor(MenuText::kGold);
    frame.setOutlineThickness(kFrame);
    target.draw(frame);
}
