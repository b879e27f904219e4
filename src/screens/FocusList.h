#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/Vector2.hpp>

#include <vector>

class Presses;
struct Input;

// The focus of a menu, for players without a mouse: the places a player can choose, in rows, one of them in
// focus. It takes the menu presses from the input record: Up and Down move between rows, Left and Right between
// the places of a row, and the rest is handed to the screen as a command. The focus follows the mouse when the
// pointer comes to rest on a place. Every menu builds one: the title, how-to-play, the options and later screens.
class FocusList {
public:
    enum class Command {
        None,
        Choose,  // Enter, Space, the south button or Start: the place in focus
        Back,    // Escape or the east button
        Less,    // Left or Right on a row of one place: its value down or up
        More,
    };

    struct Place {
        sf::FloatRect box;  // picture pixels: what the focus frame surrounds, or fills
        int row;
    };

    // Where the frame sits: around a place, clear of it (a picture button, which stays whole in view), or within
    // it, its outer edge on the place's box (a cell of a table, which touches its neighbours).
    enum class Frame { Around, Within };

    // Rows are added from the top, the places of a row from the left; places of one row are added together.
    void add(sf::FloatRect box, int row);
    // Takes this step's menu presses, moves the focus, and says what the screen has to do.
    Command read(Presses& presses);
    // Puts the focus on `place` (or leaves it, for -1) when the pointer has moved since the last call, so that a
    // pointer lying still does not take the focus back from the keys.
    void followPointer(sf::Vector2f pointer, int place);
    // The place under `pointer`, or -1.
    int placeAt(sf::Vector2f pointer) const;
    // The mouse on a menu that chooses by a click (a held button would flip a switch at every step): the focus
    // follows the pointer, and a fresh press of the left button on a place gives that place; -1 otherwise.
    // `windowSize` places the picture in the window (see Letterbox).
    int clicked(const Input& input, sf::Vector2u windowSize);
    // Takes the left button as it is now as already pressed: a button held when a menu opens, or while it waits for
    // something else, must be let go before it chooses.
    void holdMouse(const Input& input);
    // Frames the place in focus in the menus' gold, outlined in ink like their pictures.
    void draw(sf::RenderTarget& target) const;
    // All that the frame covers when `place` is in focus, its ink included.
    sf::FloatRect frameBounds(int place) const;
    // The part of `place` the frame leaves free (the box itself, for a frame around it).
    sf::FloatRect frameInside(int place) const;

    int rowOf(int place) const { return places[place].row; }
    // The place's position in its row, from 0.
    int columnOf(int place) const;

    std::vector<Place> places;
    int focus = 0;  // index into `places`
    Frame frame = Frame::Around;

private:
    int firstOfRow(int row) const;
    int rowSize(int row) const;
    int rowCount() const;

    sf::Vector2f lastPointer;   // where the pointer was at the last call to followPointer
    bool mouseWasHeld = false;  // the left button at the last look: a click chooses on its press
};
