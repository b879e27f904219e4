#pragma once

#include <SFML/Window/Event.hpp>

#include <optional>
#include <string>
#include <vector>

// The keys and pointer moves a picture of the editor is taken after (`pellimor --edit FILE --screenshot-editor
// OUT.png --editor-script KEYS`): words apart by spaces, each a key pressed and let go (F1, F5, Plus, Minus, Left,
// Right, Up, Down, Escape, 0 to 9) or X,Y, the pointer moved to that point of the 1024 x 768 picture.
class EditorScript {
public:
    // The window events the words stand for, in order; nothing, with `error` set, for a word it does not know.
    static std::optional<std::vector<sf::Event>> parse(const std::string& text, std::string& error);
};
