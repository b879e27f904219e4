#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Shape.hpp>

// Tells whether a sprite lies wholly outside what the target's current view shows. Drawing such a sprite puts no
// pixel on the screen, yet a long level holds hundreds of them: skipping them changes nothing the player sees.
class ScreenCulling {
public:
    // False whenever in doubt: a rotated view, or a sprite that touches the visible area even by an edge.
    static bool whollyOffScreen(const sf::RenderTarget& target, const sf::Shape& shape);
};
