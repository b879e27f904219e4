/*
 * Turns a script's words into the window events that key presses and mouse moves would send. Each
 * word is looked up in the key table first and read as a point only when no key matches. The first
 * word that is neither ends the parse, and the events gathered so far are dropped, so a caller
 * gets the whole script or nothing.
 */
#include "editor/EditorScript.h"

#include "core/TextReader.h"
#include "core/ViewGeometry.h"

#include <sstream>

namespace {

struct KeyWord {
    const char* word;
    sf::Keyboard::Key code;
};

// The keys a picture needs: the help, the proof, the zoom steps, scrolling, leaving the help and the palette's first
// ten kinds.
constexpr KeyWord kKeys[] = {
    {"F1", sf::Keyboard::F1},        {"F5", sf::Keyboard::F5},     {"Plus", sf::Keyboard::Equal},
    {"Minus", sf::Keyboard::Hyphen}, {"Left", sf::Keyboard::Left}, {"Right", sf::Keyboard::Right},
    {"Up", sf::Keyboard::Up},        {"Down", sf::Keyboard::Down}, {"Escape", sf::Keyboard::Escape},
    {"0", sf::Keyboard::Num0},       {"1", sf::Keyboard::Num1},    {"2", sf::Keyboard::Num2},
    {"3", sf::Keyboard::Num3},       {"4", sf::Keyboard::Num4},    {"5", sf::Keyboard::Num5},
    {"6", sf::Keyboard::Num6},       {"7", sf::Keyboard::Num7},    {"8", sf::Keyboard::Num8},
    {"9", sf::Keyboard::Num9},
};

constexpr int kPictureWidth = static_cast<int>(ViewGeometry::kViewWidth);
constexpr int kPictureHeight = static_cast<int>(ViewGeometry::kViewHeight);

sf::Event keyEvent(sf::Event::EventType type, sf::Keyboard::Key code) {
    sf::Event event{};
    event.type = type;
    event.key.code = code;
    return event;
}

// "X,Y" with whole numbers inside the picture.
std::optional<sf::Vector2i> pointOf(const std::string& word) {
    std::istringstream in(word);
    int x = -1;
    int y = -1;
    char comma = 0;
    // The peek refuses anything after the second number: "100,200" passes and "100,200px" does
    // not. "12.5,3" fails too, since the character after 12 is a point and not a comma.
    if (!(in >> x >> comma >> y) || comma != ',' || in.peek() != std::char_traits<char>::eof()) {
        return std::nullopt;
    }
    // The upper bounds are exclusive, so in a 1024 x 768 picture the last point taken is 1023,767.
    if (x < 0 || y < 0 || x >= kPictureWidth || y >= kPictureHeight) {
        return std::nullopt;
    }
    return sf::Vector2i(x, y);
}

}  // namespace

std::optional<std::vector<sf::Event>> EditorScript::parse(const std::string& text, std::string& error) {
    std::vector<sf::Event> events;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        bool known = false;
        for (const KeyWord& key : kKeys) {
            // The match is exact, case included: "f1" is no key, fails as a point as well and ends
            // in the error.
            if (word == key.word) {
                // The release follows at once, so no key is still down when the next word's events
                // come.
                events.push_back(keyEvent(sf::Event::KeyPressed, key.code));
                events.push_back(keyEvent(sf::Event::KeyReleased, key.code));
                known = true;
                break;
            }
        }
        if (known) {
            continue;
        }
        const std::optional<sf::Vector2i> point = pointOf(word);
        if (!point) {
            error = "the editor script knows no " + TextReader::quoted(word) +
                    ": keys F1 F5 Plus Minus Left Right Up Down Escape 0-9, or X,Y inside the 1024 x 768 picture";
            return std::nullopt;
        }
        sf::Event move{};
        move.type = sf::Event::MouseMoved;
        move.mouseMove.x = point->x;
        move.mouseMove.y = point->y;
        events.push_back(move);
    }
    // An empty text gives an empty list, which counts as success; error is left untouched then.
    return events;
}
