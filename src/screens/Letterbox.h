#pragma once

#include "core/ViewGeometry.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/System/Vector2.hpp>

// Fits the game's 1024 x 768 picture into a window of any size: scaled as large as it fits with its shape kept,
// centred, with black bars on the two other sides. In the 1024 x 768 window it is the whole window, unscaled.
class Letterbox {
public:
    static constexpr float kPictureWidth = ViewGeometry::kViewWidth;
    static constexpr float kPictureHeight = ViewGeometry::kViewHeight;

    // The part of the window the picture fills, as fractions of the window, on whole pixels.
    static sf::FloatRect viewport(sf::Vector2u windowSize);
    // The unscrolled picture (0, 0, 1024, 768) shown in that part: the view the menus and status screens draw with.
    static sf::View pictureView(sf::Vector2u windowSize);
    // `camera` shown in that part.
    static sf::View fitted(sf::View camera, sf::Vector2u windowSize);
    // Where a window pixel lies on the unscrolled picture; on the bars it lies outside (0, 0, 1024, 768).
    static sf::Vector2f toPicture(sf::Vector2i pixel, sf::Vector2u windowSize);
};
