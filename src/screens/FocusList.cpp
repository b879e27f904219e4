#include "screens/FocusList.h"

#include "core/Input.h"
#include "core/Presses.h"
#include "screens/Letterbox.h"
#include "screens/MenuText.h"

#include <SFML/Graphics/RectangleShape.hpp>

#include <algorithm>

namespace {

// The menus' six presses of one step.
struct MenuPresses {
    bool up;
    bool down;
    bool left;
    bool right;
    bool choose;
    bool back;

    static MenuPresses take(Presses& presses) {
        MenuPresses taken{};
        taken.up = presses.take(Input::MenuUp);
        taken.down = presses.take(Input::MenuDown);
        taken.left = presses.take(Input::MenuLeft);
        taken.right = presses.take(Input::MenuRight);
        taken.choose = presses.take(Input::MenuChoose);
        taken.back = presses.take(Input::MenuBack);
        return taken;
    }
};

// The frame around a place: an ink line outside a gold one, this far from the place's box.
constexpr float kFrameGap = 6.f;
constexpr float kFrameLine = 3.f;
// The frame within a place: thinner, for a table's cell has little air around its text.
constexpr float kInsideLine = 2.f;

// A negative amount shrinks the box by that much on each side.
sf::FloatRect grown(const sf::FloatRect& box, float by) {
    return {box.left - by, box.top - by, box.width + 2.f * by, box.height + 2.f * by};
}

}  // namespace

void FocusList::add(sf::FloatRect box, int row) {
    places.push_back({box, row});
}

int FocusList::firstOfRow(int row) const {
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (places[i].row == row) {
            return static_cast<int>(i);
        }
    }
    // A row without places also gives 0, so callers pass only rows that exist.
    return 0;
}

int FocusList::rowSize(int row) const {
    return static_cast<int>(
        std::count_if(places.begin(), places.end(), [row](const Place& p) { return p.row == row; }));
}

int FocusList::rowCount() const {
    // Relies on the last place added having the highest row number, with rows counted from 0.
    return places.empty() ? 0 : places.back().row + 1;
}

int FocusList::columnOf(int place) const {
    return place - firstOfRow(places[place].row);
}

FocusList::Command FocusList::read(Presses& taken) {
    // All six are taken at once, whichever of them the menu acts on: a menu reads the step's presses as a whole.
    const MenuPresses presses = MenuPresses::take(taken);
    if (places.empty()) {
        return presses.back ? Command::Back : Command::None;
    }
    focus = std::clamp(focus, 0, static_cast<int>(places.size()) - 1);
    const int row = places[focus].row;
    const int column = columnOf(focus);
    const int rows = rowCount();
    // Up from the top row goes round to the bottom one, and the other way; the column is kept where it can be.
    const auto moveToRow = [&](int to) {
        const int wrapped = (to + rows) % rows;
        focus = firstOfRow(wrapped) + std::min(column, rowSize(wrapped) - 1);
    };
    if (presses.up) {
        moveToRow(row - 1);
    }
    if (presses.down) {
        moveToRow(row + 1);
    }
    Command command = Command::None;
    if (presses.left || presses.right) {
        if (rowSize(places[focus].row) == 1) {
            command = presses.left ? Command::Less : Command::More;
        } else if (presses.left && columnOf(focus) > 0) {
            --focus;
        } else if (presses.right && columnOf(focus) < rowSize(places[focus].row) - 1) {
            ++focus;
        }
    }
    if (presses.choose) {
        command = Command::Choose;
    }
    if (presses.back) {
        command = Command::Back;
    }
    return command;
}

void FocusList::followPointer(sf::Vector2f pointer, int place) {
    if (pointer != lastPointer && place >= 0 && place < static_cast<int>(places.size())) {
        focus = place;
    }
    // Remembered even when the pointer is on no place, so the next call measures movement from
    // here.
    lastPointer = pointer;
}

int FocusList::placeAt(sf::Vector2f pointer) const {
    for (std::size_t i = 0; i < places.size(); ++i) {
        const sf::FloatRect& box = places[i].box;
        // Edges count, as in the game's collision test.
        if (pointer.x >= box.left && pointer.x <= box.left + box.width && pointer.y >= box.top &&
            pointer.y <= box.top + box.height) {
            // Where two boxes share an edge, the place added first wins.
            return static_cast<int>(i);
        }
    }
    return -1;
}

int FocusList::clicked(const Input& input, sf::Vector2u windowSize) {
    const sf::Vector2f pointer = Letterbox::toPicture({input.mouseX, input.mouseY}, windowSize);
    const int place = placeAt(pointer);
    // Has to be worked out before the held state is updated on the next line, or no press would
    // ever count as fresh.
    const bool pressed = input.mouseLeft && !mouseWasHeld;
    mouseWasHeld = input.mouseLeft;
    followPointer(pointer, place);
    return pressed ? place : -1;
}

void FocusList::holdMouse(const Input& input) {
    mouseWasHeld = input.mouseLeft;
}

void FocusList::draw(sf::RenderTarget& target) const {
    if (focus < 0 || focus >= static_cast<int>(places.size())) {
        return;
    }
    const sf::FloatRect& box = places[focus].box;
    // Each line is a rectangle's outline, which grows outwards from the rectangle by its thickness.
    const auto line = [&](float gap, float thickness, const sf::Color& colour) {
        const sf::FloatRect inner = grown(box, gap);
        sf::RectangleShape shape({inner.width, inner.height});
        shape.setPosition(inner.left, inner.top);
        shape.setFillColor(sf::Color::Transparent);
        shape.setOutlineColor(colour);
        shape.setOutlineThickness(thickness);
        target.draw(shape);
    };
    if (frame == Frame::Around) {
        // The ink rectangle starts 9 pixels out and its outline reaches 12; the gold one covers 6
        // to 9, so the two lines meet without overlapping.
        line(kFrameGap + kFrameLine, kFrameLine, MenuText::kInk);
        line(kFrameGap, kFrameLine, MenuText::kGold);
    } else {
        // Shrinking by the line's thickness makes the ink outline end exactly on the box's edge,
        // with the gold line filling the 2 pixels inside it.
        line(-kInsideLine, kInsideLine, MenuText::kInk);
        line(-2.f * kInsideLine, kInsideLine, MenuText::kGold);
    }
}

sf::FloatRect FocusList::frameBounds(int place) const {
    const sf::FloatRect& box = places[place].box;
    // 6 + 2 * 3 = 12 pixels, the outer edge of the ink line in draw; the two must change together.
    return frame == Frame::Around ? grown(box, kFrameGap + 2.f * kFrameLine) : box;
}

sf::FloatRect FocusList::frameInside(int place) const {
    const sf::FloatRect& box = places[place].box;
    // Both inner lines take 2 pixels each, so 4 are lost on every side.
    return frame == Frame::Around ? box : grown(box, -2.f * kInsideLine);
}
