#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <string>
#include <vector>

// The panel F1 lays over the editor: every key and mouse action, one to a line, in the game's font.
class EditorHelp {
public:
    // Each line: what to press, then what it does.
    struct Line {
        const char* press;
        const char* does;
    };
    static const std::vector<Line>& lines();

    void draw(sf::RenderTarget& target, const sf::Font& font) const;

    bool shown = false;
};
